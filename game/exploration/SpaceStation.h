#pragma once
// The space station of the main field. Its inner core (`nei`) pulses for ever
// from the station's first activation. While the ship stays inside the station's trigger the
// robot docks (its progress bar runs, then the station's console opens); leaving the station
// resets the docking. The run controller's insertSpaceStaion says whether the ship is inside.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class Collider;
}  // namespace sd

class SpaceStation : public sd::Behaviour {
public:
    void start() override;
    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;

    /// The pulsing inner part (scene).
    sd::Entity* nei = nullptr;
    /// Played when the ship enters (scene).
    std::shared_ptr<const sd::AudioClip> dockSound;
};
