#include "content/audio/RobotSounds.h"

#include "engine/audio/Synth.h"

namespace content {

std::shared_ptr<const sd::AudioClip> robotTypeChirp() {
    static const std::shared_ptr<const sd::AudioClip> clip = [] {
        using sd::Synth;
        const sd::Envelope env{0.002f, 0.01f, 0.5f, 0.012f};
        Synth::Samples s = Synth::concat(
            Synth::tone({.wave = sd::Wave::Square, .frequency = 1760, .seconds = 0.016f,
                         .volume = 0.12f, .envelope = env, .duty = 0.3f}),
            Synth::tone({.wave = sd::Wave::Square, .frequency = 2350, .seconds = 0.02f,
                         .volume = 0.1f, .envelope = env, .duty = 0.3f}));
        return Synth::toClip("robot_type", s);
    }();
    return clip;
}

}  // namespace content
