#pragma once
// The robot's voice: a short, soft blip played as its line is typed, made once per process.
#include <memory>

namespace sd {
class AudioClip;
}

namespace content {

/// A 35 ms two-step square blip, quiet enough to repeat every few frames.
std::shared_ptr<const sd::AudioClip> robotTypeChirp();

}  // namespace content
