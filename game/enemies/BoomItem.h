#pragma once
// A timed bomb lying in the field. The ship touching it arms it: its centre and its dashed
// range ring blink; `time` seconds later it blows (the blast is live, the ring goes) and
// `endTime` seconds after the touch it is gone. While the blast is live the ship within 3
// units loses one hit point, once per bomb.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class SpriteRenderer;
}  // namespace sd

class BoomItem : public sd::Behaviour {
public:
    /// World units from the bomb within which the live blast hurts the ship.
    static constexpr float kBlastRadius = 3.0f;

    void onEnable() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;

    /// The armed bomb's blinking: centre 0.3 s out and back, ring 0.2 s, endlessly.
    void blink();
    /// The blast: live, shown, the ring hidden.
    void boom();
    /// The blast is over and the bomb leaves the field.
    void endBoom();

    sd::SpriteRenderer* centerSprite = nullptr;
    sd::SpriteRenderer* xuXianRange = nullptr;
    sd::Entity* boomXiaoguo = nullptr;
    /// Seconds from the touch to the blast, and to the bomb's removal.
    float time = 1.2f;
    float endTime = 1.8f;
    bool isBoom = false;
    /// The blast has already hurt the ship.
    bool isSuo = false;

    std::shared_ptr<const sd::AudioClip> armSound;
    std::shared_ptr<const sd::AudioClip> blastSound;

private:
    bool activatedOnce_ = false;
    bool armed_ = false;
};
