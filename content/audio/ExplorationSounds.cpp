/*
 * Synthesises five clips on first use and shares them from then on. Most of them are sequences, in
 * which a sweep or hum leads into a closing accent, so their lengths are the sums of their parts.
 */
#include "content/audio/ExplorationSounds.h"

#include "engine/audio/Synth.h"

namespace content {

namespace {

using sd::Synth;
using sd::Wave;

ExplorationSounds make() {
    ExplorationSounds s;
    // The sweep climbs two octaves, from 220 to 880 Hz, and the ping sits one octave above its end
    // at 1760 Hz; together they last 0.6 + 0.18 = 0.78 s.
    s.scan = Synth::toClip(
        "scan", Synth::concat(Synth::tone({.frequency = 220, .endFrequency = 880, .seconds = 0.6f, .volume = 0.25f,
                                           .envelope = {0.05f, 0.1f, 0.8f, 0.1f}}),
                              Synth::tone({.frequency = 1760, .seconds = 0.18f, .volume = 0.22f,
                                           .envelope = {0.002f, 0.05f, 0.3f, 0.12f}})));
    // Starts empty and grows by one click and one gap per pass: 5 * (0.02 + 0.05) = 0.35 s, ending
    // in silence.
    Synth::Samples clicks;
    // The seed runs from 3 to 7, so no two clicks use the same noise seed.
    for (int i = 0; i < 5; ++i)
        clicks = Synth::concat(
            clicks, Synth::concat(Synth::tone({.wave = Wave::Noise, .seconds = 0.02f, .volume = 0.25f,
                                               .envelope = {0.001f, 0.01f, 0.2f, 0.008f},
                                               .seed = static_cast<std::uint32_t>(3 + i)}),
                                  Synth::silence(0.05f)));
    s.tether = Synth::toClip("tether", clicks);
    // B6*2 holds the second note twice as long as the first.
    s.pickUp = Synth::toClip("signal_pickup",
                             Synth::melody("E6 B6*2", {.bpm = 360, .wave = Wave::Sine, .volume = 0.3f}));
    s.dock = Synth::toClip(
        "dock", Synth::concat(Synth::tone({.wave = Wave::Triangle, .frequency = 110, .endFrequency = 82,
                                           .seconds = 0.7f, .volume = 0.3f,
                                           .envelope = {0.1f, 0.2f, 0.7f, 0.2f}}),
                              Synth::tone({.wave = Wave::Square, .frequency = 330, .endFrequency = 165,
                                           .seconds = 0.08f, .volume = 0.18f, .duty = 0.3f})));
    // Both charge-up tones rise three octaves in 1.8 s with the same envelope, so they stay an
    // octave apart (90 and 180 Hz, then 720 and 1440 Hz). The noise starts after them, for 2.4 s
    // in all.
    s.jump = Synth::toClip(
        "jump", Synth::concat(Synth::mix(Synth::tone({.wave = Wave::Saw, .frequency = 90, .endFrequency = 720,
                                                      .seconds = 1.8f, .volume = 0.22f,
                                                      .envelope = {0.3f, 0.2f, 0.8f, 0.1f}}),
                                         Synth::tone({.frequency = 180, .endFrequency = 1440, .seconds = 1.8f,
                                                      .volume = 0.15f, .envelope = {0.3f, 0.2f, 0.8f, 0.1f}})),
                              Synth::tone({.wave = Wave::Noise, .seconds = 0.6f, .volume = 0.3f,
                                           .envelope = {0.005f, 0.1f, 0.5f, 0.4f}, .seed = 21})));
    return s;
}

}  // namespace

const ExplorationSounds& explorationSounds() {
    // Built on the first call, in one thread even if several arrive together.
    static const ExplorationSounds sounds = make();
    return sounds;
}

}  // namespace content
