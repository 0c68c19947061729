#pragma once
// The sounds of the sector loop, synthesised in code once per process: the scan's sweep, the
// tether let out, the signal reaching the astronaut, the docking at the station and the jump.
#include <memory>

namespace sd {
class AudioClip;
}

namespace content {

struct ExplorationSounds {
    std::shared_ptr<const sd::AudioClip> scan;    // a rising sine sweep with a radar ping
    std::shared_ptr<const sd::AudioClip> tether;  // a soft ratchet of clicks
    std::shared_ptr<const sd::AudioClip> pickUp;  // a bright two-note chime
    std::shared_ptr<const sd::AudioClip> dock;    // a low hum that settles, then a clamp
    std::shared_ptr<const sd::AudioClip> jump;    // a long charge-up into a whoosh
};

/// Made on the first call, shared afterwards.
const ExplorationSounds& explorationSounds();

}  // namespace content
