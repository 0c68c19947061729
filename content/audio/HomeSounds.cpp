/*
 * Synthesises the panel sounds and the music loop together, then serves them from one static
 * object. Single tones and mixes make the mechanical sounds, while note strings passed to melody
 * make the tunes. In those strings a note takes one step, *n stretches it to n steps, a dot is a
 * silent step and a bar line takes no time.
 */
#include "content/audio/HomeSounds.h"

#include "engine/audio/Synth.h"

namespace content {

namespace {

using sd::Synth;
using sd::Wave;

// The lengths of the tunes follow from their strings: the item arpeggio is 1 + 1 + 1 + 2 = 5 steps
// and the level-up 1 + 1 + 1 + 3 = 6. In the music, the bass has four notes of 8 steps and the
// arpeggio four bars of 8, so both layers are 32 steps. At 2 steps per beat and 60 beats per
// minute a step is 0.5 s, which gives the 16 s. An edit to one layer has to keep that count, or
// the two no longer end together.
HomeSounds make() {
    HomeSounds s;
    // Falls from 1760 to 1100 Hz within 40 ms, too short to be heard as a tune.
    s.click = Synth::toClip("home_click", Synth::tone({.wave = Wave::Square,
                                                       .frequency = 1760,
                                                       .endFrequency = 1100,
                                                       .seconds = 0.04f,
                                                       .volume = 0.15f,
                                                       .duty = 0.3f}));
    // The box: a rising sweep with a shimmer of noise, as the lid unfolds and the spin starts.
    s.boxOpen = Synth::toClip(
        "home_box_open",
        Synth::mix(Synth::tone({.wave = Wave::Triangle,
                                .frequency = 180,
                                .endFrequency = 900,
                                .seconds = 1.2f,
                                .volume = 0.3f,
                                .envelope = {0.05f, 0.2f, 0.7f, 0.3f}}),
                   Synth::tone({.wave = Wave::Noise,
                                .seconds = 1.2f,
                                .volume = 0.08f,
                                .envelope = {0.4f, 0.3f, 0.5f, 0.4f},
                                .seed = 11})));
    // An item comes out: a bright rising arpeggio.
    s.itemDraw = Synth::toClip("home_item_draw", Synth::melody("C5 E5 G5 C6*2", {.bpm = 240,
                                                                                 .wave = Wave::Square,
                                                                                 .volume = 0.22f}));
    // A level bought: two quick steps up and a held chord tone.
    s.levelUp = Synth::toClip("home_level_up", Synth::melody("G4 B4 D5 G5*3", {.bpm = 260,
                                                                               .wave = Wave::Triangle,
                                                                               .volume = 0.3f}));
    // The square drops one octave in 0.09 s while the triangle holds 110 Hz for 0.12 s, so the low
    // tone is left alone for the last 30 ms.
    s.install = Synth::toClip("home_install", Synth::mix(Synth::tone({.wave = Wave::Square,
                                                                      .frequency = 660,
                                                                      .endFrequency = 330,
                                                                      .seconds = 0.09f,
                                                                      .volume = 0.2f}),
                                                         Synth::tone({.wave = Wave::Triangle,
                                                                      .frequency = 110,
                                                                      .seconds = 0.12f,
                                                                      .volume = 0.3f})));
    // A low saw that sinks a little, 140 to 110 Hz, which sets it apart from the rising tunes of a
    // draw or a level-up.
    s.refuse = Synth::toClip("home_refuse", Synth::tone({.wave = Wave::Saw,
                                                         .frequency = 140,
                                                         .endFrequency = 110,
                                                         .seconds = 0.22f,
                                                         .volume = 0.2f}));
    // The home screen's loop: a slow terminal hum under a soft arpeggio, 16 s at 60 bpm.
    s.music = Synth::toClip(
        "music_home",
        Synth::mix(Synth::melody("A2*8 F2*8 | C3*8 G2*8", {.bpm = 60,
                                                          .stepsPerBeat = 2,
                                                          .wave = Wave::Triangle,
                                                          .volume = 0.22f,
                                                          .envelope = {0.4f, 0.5f, 0.7f, 0.6f}}),
                   Synth::melody("A4 C5 E5 C5 A4 C5 E5 . | F4 A4 C5 A4 F4 A4 C5 . | "
                                 "C5 E5 G5 E5 C5 E5 G5 . | G4 B4 D5 B4 G4 B4 D5 .",
                                 {.bpm = 60,
                                  .stepsPerBeat = 2,
                                  .wave = Wave::Sine,
                                  .volume = 0.12f,
                                  .envelope = {0.02f, 0.2f, 0.4f, 0.2f}})));
    return s;
}

}  // namespace

// The first call also renders the 16 s of music, so it costs far more than the later ones.
const HomeSounds& homeSounds() {
    // The static owns a shared pointer to each clip, so the clips outlive any single user of them.
    static const HomeSounds sounds = make();
    return sounds;
}

}  // namespace content
