#pragma once
// The home screen's panel sounds, synthesised once per process: a click, the box opening, an
// item coming out, a module level-up, a module put in or taken out, a refusal, and the home
// screen's music loop.
#include <memory>

namespace sd {
class AudioClip;
}

namespace content {

struct HomeSounds {
    std::shared_ptr<const sd::AudioClip> click;
    std::shared_ptr<const sd::AudioClip> boxOpen;
    std::shared_ptr<const sd::AudioClip> itemDraw;
    std::shared_ptr<const sd::AudioClip> levelUp;
    std::shared_ptr<const sd::AudioClip> install;
    std::shared_ptr<const sd::AudioClip> refuse;
    std::shared_ptr<const sd::AudioClip> music;
};

/// Made on the first call, shared afterwards.
const HomeSounds& homeSounds();

}  // namespace content
