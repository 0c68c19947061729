/*
 * Synthesises the ship's effects, two music tracks and the sounds for game over and buttons, and
 * keeps them in one static object. make fills the nested effects struct through a reference and
 * the other clips directly on the result. Effects are built from tones that are mixed to sound
 * together or joined to follow each other; the tracks mix a bass melody with a quieter lead. All
 * of it happens on the first call to shipSounds.
 */
#include "content/audio/ShipSounds.h"

#include "engine/audio/Synth.h"

namespace content {

namespace {

using sd::Synth;
using sd::ToneDef;
using sd::Wave;

// Shortens the many assignments below; the name goes to the clip unchanged.
std::shared_ptr<const sd::AudioClip> clip(const char* name, const Synth::Samples& s) {
    return Synth::toClip(name, s);
}

// A pitch sweep gives most effects their character, and its direction matters: the guns fall, as
// in the heavy gun's two octaves from 180 to 45 Hz, while the hit tick rises one octave from 880
// to 1760 Hz. The wave gun joins two sweeps, and the second starts at the 620 Hz where the first
// ends, so the pitch does not jump at the seam; changing one of these numbers means changing the
// other. Its length is 0.09 + 0.12 = 0.21 s.
ShipSounds make() {
    ShipSounds s;
    // An alias into s, so whatever is assigned through e is part of the struct returned at the
    // end. The noise layers here use different seeds (7, 11, 3, 5 and 9). Where noise and tone are
    // mixed, the longer one forms the tail: the scatter's noise outlasts its thump by 0.02 s,
    // while the heavy gun's saw runs 0.1 s past its noise. The pickup is joined instead, 0.05 +
    // 0.08 = 0.13 s.
    AudioMangerClips& e = s.effects;
    // Light guns: a quick square chirp falling an octave and a half.
    e.shotLight = clip("shot_light", Synth::tone({.wave = Wave::Square,
                                                  .frequency = 1320,
                                                  .endFrequency = 520,
                                                  .seconds = 0.08f,
                                                  .volume = 0.22f,
                                                  .duty = 0.25f}));
    // Scatter: a burst of noise over a low thump.
    e.shotScatter =
        clip("shot_scatter", Synth::mix(Synth::tone({.wave = Wave::Noise,
                                                     .seconds = 0.12f,
                                                     .volume = 0.28f,
                                                     .envelope = {0.001f, 0.04f, 0.3f, 0.05f},
                                                     .seed = 7}),
                                        Synth::tone({.wave = Wave::Triangle,
                                                     .frequency = 220,
                                                     .endFrequency = 110,
                                                     .seconds = 0.1f,
                                                     .volume = 0.3f})));
    // Wave gun: a wobbling sine rising and falling.
    e.shotWave = clip(
        "shot_wave",
        Synth::concat(
            Synth::tone({.frequency = 300, .endFrequency = 620, .seconds = 0.09f, .volume = 0.28f}),
            Synth::tone(
                {.frequency = 620, .endFrequency = 380, .seconds = 0.12f, .volume = 0.22f})));
    // Big gun: a deep saw drop with a noise tail.
    e.shotHeavy =
        clip("shot_heavy", Synth::mix(Synth::tone({.wave = Wave::Saw,
                                                   .frequency = 180,
                                                   .endFrequency = 45,
                                                   .seconds = 0.35f,
                                                   .volume = 0.32f,
                                                   .envelope = {0.002f, 0.1f, 0.5f, 0.15f}}),
                                      Synth::tone({.wave = Wave::Noise,
                                                   .seconds = 0.25f,
                                                   .volume = 0.15f,
                                                   .envelope = {0.001f, 0.05f, 0.3f, 0.15f},
                                                   .seed = 11})));
    // Enemy shots: a lower, buzzier chirp.
    e.shotEnemy = clip("shot_enemy", Synth::tone({.wave = Wave::Saw,
                                                  .frequency = 520,
                                                  .endFrequency = 260,
                                                  .seconds = 0.1f,
                                                  .volume = 0.16f}));
    // A bullet hits an enemy: a short bright tick.
    e.hit =
        clip("hit",
             Synth::mix(
                 Synth::tone({.wave = Wave::Square,
                              .frequency = 880,
                              .endFrequency = 1760,
                              .seconds = 0.04f,
                              .volume = 0.15f,
                              .duty = 0.5f}),
                 Synth::tone({.wave = Wave::Noise, .seconds = 0.05f, .volume = 0.12f, .seed = 3})));
    // The ship is hit: a dull crunch.
    e.hurt = clip("hurt", Synth::mix(Synth::tone({.wave = Wave::Noise,
                                                  .seconds = 0.22f,
                                                  .volume = 0.3f,
                                                  .envelope = {0.001f, 0.06f, 0.4f, 0.1f},
                                                  .seed = 5}),
                                     Synth::tone({.wave = Wave::Square,
                                                  .frequency = 160,
                                                  .endFrequency = 70,
                                                  .seconds = 0.2f,
                                                  .volume = 0.22f})));
    // Pickup: two rising sine blips.
    e.pickup =
        clip("pickup",
             Synth::concat(Synth::tone({.frequency = 988, .seconds = 0.05f, .volume = 0.22f}),
                           Synth::tone({.frequency = 1319, .seconds = 0.08f, .volume = 0.22f})));
    // Dash: a whoosh of noise sweeping up.
    e.dash = clip("dash", Synth::mix(Synth::tone({.wave = Wave::Noise,
                                                  .seconds = 0.25f,
                                                  .volume = 0.18f,
                                                  .envelope = {0.05f, 0.05f, 0.6f, 0.12f},
                                                  .seed = 9}),
                                     Synth::tone({.wave = Wave::Triangle,
                                                  .frequency = 200,
                                                  .endFrequency = 900,
                                                  .seconds = 0.22f,
                                                  .volume = 0.15f})));
    // Level-up: a quick major arpeggio.
    e.levelUp = clip(
        "level_up",
        Synth::melody("C5 E5 G5 C6*2", {.bpm = 300, .wave = sd::Wave::Square, .volume = 0.2f}));

    // Bass and lead are four bars of 8 steps each, 32 in all; at 2 steps per beat that is 16
    // beats, or 16 * 60 / 112, about 8.6 s. Both need the same step count and tempo to stay
    // aligned. Each string is split over two literals that the language joins, and the space
    // before the split keeps the neighbouring notes apart. The lead's volume of 0.08 against the
    // bass's 0.28 keeps it in the background.
    s.background = clip(
        "music_run",
        Synth::mix(
            Synth::melody("A2 A2 . A2 C3 . A2 . | F2 F2 . F2 G2 . E2 . | A2 A2 . A2 C3 . D3 . | F2 "
                          ". G2 . E2*2 . .",
                          {.bpm = 112, .stepsPerBeat = 2, .wave = Wave::Triangle, .volume = 0.28f}),
            Synth::melody("E4 . A4 . C5 . B4 . | A4 . F4 . G4 . E4 . | E4 . A4 . C5 . D5 . | C5 . "
                          "B4 . A4*2 . .",
                          {.bpm = 112, .stepsPerBeat = 2, .wave = Wave::Square, .volume = 0.08f})));
    // Two bars of 8 steps in each layer: 16 steps are 8 beats, which at 150 beats per minute last
    // 3.2 s. The bass plays on every step, and the lead moves by semitones over it, A4 to G#4 and
    // C5 to B4 to A#4, which makes the track tense.
    s.restriction = clip(
        "music_restriction",
        Synth::mix(
            Synth::melody("D2 D2 D2 D2 D#2 D#2 D2 D2 | D2 D2 D2 D2 F2 F2 D#2 D#2",
                          {.bpm = 150, .stepsPerBeat = 2, .wave = Wave::Saw, .volume = 0.16f}),
            Synth::melody("A4 . . G#4 . . A4 . | C5 . . B4 . . A#4 .",
                          {.bpm = 150, .stepsPerBeat = 2, .wave = Wave::Square, .volume = 0.07f})));
    // Steps down by semitones from G4 to D4 while the notes lengthen from 1 step to 2 and then 4,
    // so the tune slows without a tempo change. It takes 3 + 2 + 2 + 4 = 11 steps.
    s.gameOver =
        clip("game_over", Synth::melody("G4 F#4 F4 E4*2 D#4*2 D4*4",
                                        {.bpm = 140, .wave = Wave::Triangle, .volume = 0.3f}));
    // One 30 ms beep with no sweep, unlike the home screen's click, which falls in pitch.
    s.button = clip(
        "button",
        Synth::tone({.wave = Wave::Square, .frequency = 1600, .seconds = 0.03f, .volume = 0.15f}));
    return s;
}

}  // namespace

// Callers get a const reference, so none of them can swap a clip for the others.
const ShipSounds& shipSounds() {
    // Both music tracks are rendered here too, so the first call is the slow one.
    static const ShipSounds sounds = make();
    return sounds;
}

}  // namespace content
