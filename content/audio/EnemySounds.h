#pragma once
// The special enemies' sounds, synthesised once per process: the flash enemy's dash, the
// blasts of the bomber and the bomb, the bomb arming, the laser's beam and the turret's shot.
#include <memory>

namespace sd {
class AudioClip;
}

namespace content {

struct EnemySounds {
    std::shared_ptr<const sd::AudioClip> flashDash;   // a rising hiss with a sharp edge
    std::shared_ptr<const sd::AudioClip> blast;       // a deep boom with a noise tail
    std::shared_ptr<const sd::AudioClip> bombArm;     // two quick warning beeps
    std::shared_ptr<const sd::AudioClip> beam;        // a bright humming zap
    std::shared_ptr<const sd::AudioClip> turretShot;  // a dry low thud
};

/// Made on the first call, shared afterwards.
const EnemySounds& enemySounds();

}  // namespace content
