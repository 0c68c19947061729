#pragma once
// The robot's voice (a short, soft blip played as its line is typed) and the terminals' keys,
// made once per process.
#include <memory>

namespace sd {
class AudioClip;
}

namespace content {

/// A 35 ms two-step square blip, quiet enough to repeat every few frames.
std::shared_ptr<const sd::AudioClip> robotTypeChirp();
/// A terminal key: a 25 ms noise tick over a low click.
std::shared_ptr<const sd::AudioClip> terminalKeyClick();

}  // namespace content
