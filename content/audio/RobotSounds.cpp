/*
 * Makes two tiny keyboard-like clips, each by a lambda that runs once to initialise a static
 * pointer. The two are independent, so asking for one does not build the other, and every call
 * returns a pointer to the same clip.
 */
#include "content/audio/RobotSounds.h"

#include "engine/audio/Synth.h"

namespace content {

std::shared_ptr<const sd::AudioClip> robotTypeChirp() {
    static const std::shared_ptr<const sd::AudioClip> clip = [] {
        using sd::Synth;
        // Both steps share this envelope, so each has its own attack and fade.
        const sd::Envelope env{0.002f, 0.01f, 0.5f, 0.012f};
        // Played back to back, 16 ms and then 20 ms, with the second step higher and slightly
        // quieter.
        Synth::Samples s = Synth::concat(
            Synth::tone({.wave = sd::Wave::Square, .frequency = 1760, .seconds = 0.016f,
                         .volume = 0.12f, .envelope = env, .duty = 0.3f}),
            Synth::tone({.wave = sd::Wave::Square, .frequency = 2350, .seconds = 0.02f,
                         .volume = 0.1f, .envelope = env, .duty = 0.3f}));
        return Synth::toClip("robot_type", s);
    }();
    return clip;
}

std::shared_ptr<const sd::AudioClip> terminalKeyClick() {
    static const std::shared_ptr<const sd::AudioClip> clip = [] {
        using sd::Synth;
        // Shared by the noise and the tone so that they start and fade alike.
        const sd::Envelope env{0.001f, 0.008f, 0.3f, 0.012f};
        // Layered, not joined: the 20 ms tone falls from 420 to 260 Hz inside the 25 ms of noise.
        Synth::Samples s = Synth::mix(
            Synth::tone({.wave = sd::Wave::Noise, .seconds = 0.025f, .volume = 0.12f, .envelope = env,
                         .seed = 23}),
            Synth::tone({.wave = sd::Wave::Triangle, .frequency = 420, .endFrequency = 260,
                         .seconds = 0.02f, .volume = 0.14f, .envelope = env}));
        return Synth::toClip("terminal_key", s);
    }();
    return clip;
}

}  // namespace content
