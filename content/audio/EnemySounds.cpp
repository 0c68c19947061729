/*
 * Builds five clips from short synthesised tones and keeps them for the rest of the process. Each
 * clip is made the same way: tones are described by their fields, layered with mix or joined with
 * concat, and the samples are turned into a named clip by toClip. make does all of it in one go,
 * and enemySounds holds the single result that callers share.
 */
#include "content/audio/EnemySounds.h"

#include "engine/audio/Synth.h"

namespace content {

namespace {

using sd::Synth;
using sd::Wave;

// Fields left out of a tone keep the defaults of its definition, so a tone without endFrequency or
// envelope is not an oversight to fill in. Layers of a mix differ in length on purpose of effect:
// the turret's noise lasts 0.04 s of the thud's 0.12 s, so it colours just the attack, and the
// beam's shimmer covers 0.3 s of a 0.75 s hum. Joined parts add up instead: the arming beeps take
// 0.06 + 0.05 + 0.06 = 0.17 s.
EnemySounds make() {
    // Each noise layer names its own seed (21, 23 and 25), and the volumes of a mixed pair are
    // chosen together: the loudest pair, in the blast, is 0.5 and 0.3, or 0.8 in sum.
    EnemySounds s;
    // Dash: a noise hiss over a saw sweeping up two octaves, short and sharp.
    s.flashDash = Synth::toClip(
        "enemy_dash", Synth::mix(Synth::tone({.wave = Wave::Noise,
                                              .seconds = 0.22f,
                                              .volume = 0.2f,
                                              .envelope = {0.01f, 0.05f, 0.5f, 0.1f},
                                              .seed = 21}),
                                 Synth::tone({.wave = Wave::Saw,
                                              .frequency = 300,
                                              .endFrequency = 1400,
                                              .seconds = 0.2f,
                                              .volume = 0.14f})));
    // Blast: a sine dropping from 120 to 35 Hz under a long noise burst.
    s.blast = Synth::toClip(
        "enemy_blast", Synth::mix(Synth::tone({.wave = Wave::Sine,
                                               .frequency = 120,
                                               .endFrequency = 35,
                                               .seconds = 0.55f,
                                               .volume = 0.5f,
                                               .envelope = {0.002f, 0.12f, 0.5f, 0.25f}}),
                                  Synth::tone({.wave = Wave::Noise,
                                               .seconds = 0.5f,
                                               .volume = 0.3f,
                                               .envelope = {0.001f, 0.08f, 0.35f, 0.3f},
                                               .seed = 23})));
    // Arming: two square beeps, high and higher.
    s.bombArm = Synth::toClip(
        "bomb_arm",
        Synth::concat(Synth::concat(Synth::tone({.wave = Wave::Square,
                                                 .frequency = 1200,
                                                 .seconds = 0.06f,
                                                 .volume = 0.14f}),
                                    Synth::silence(0.05f)),
                      Synth::tone({.wave = Wave::Square,
                                   .frequency = 1600,
                                   .seconds = 0.06f,
                                   .volume = 0.14f})));
    // Beam: a square hum at 660 Hz with a falling shimmer on top, as long as the beam.
    s.beam = Synth::toClip(
        "enemy_beam", Synth::mix(Synth::tone({.wave = Wave::Square,
                                              .frequency = 660,
                                              .endFrequency = 520,
                                              .seconds = 0.75f,
                                              .volume = 0.09f,
                                              .envelope = {0.01f, 0.1f, 0.7f, 0.2f},
                                              .duty = 0.3f}),
                                 Synth::tone({.wave = Wave::Sine,
                                              .frequency = 2400,
                                              .endFrequency = 1200,
                                              .seconds = 0.3f,
                                              .volume = 0.1f})));
    // Turret: a low triangle thud with a click of noise.
    s.turretShot = Synth::toClip(
        "enemy_turret", Synth::mix(Synth::tone({.wave = Wave::Triangle,
                                                .frequency = 240,
                                                .endFrequency = 90,
                                                .seconds = 0.12f,
                                                .volume = 0.26f}),
                                   Synth::tone({.wave = Wave::Noise,
                                                .seconds = 0.04f,
                                                .volume = 0.12f,
                                                .seed = 25})));
    return s;
}

}  // namespace

// The first call pays for synthesising all five clips, even if the caller wants one of them.
const EnemySounds& enemySounds() {
    // A function-local static is initialised once even when threads race for it, and the reference
    // stays valid until the process ends.
    static const EnemySounds sounds = make();
    return sounds;
}

}  // namespace content
