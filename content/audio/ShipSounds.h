#pragma once
// The sounds of a run, synthesised in code once per process: the fight's short effects and
// the three looping or one-shot themes of the audio manager's sources.
#include <memory>

#include "game/ship/AudioManger.h"

namespace sd {
class AudioClip;
}

namespace content {

struct ShipSounds {
    AudioMangerClips effects;
    std::shared_ptr<const sd::AudioClip> background;   // the run's music loop
    std::shared_ptr<const sd::AudioClip> restriction;  // the space restriction's tense loop
    std::shared_ptr<const sd::AudioClip> gameOver;     // a falling phrase
    std::shared_ptr<const sd::AudioClip> button;       // a short click
};

/// Made on the first call, shared afterwards.
const ShipSounds& shipSounds();

}  // namespace content
