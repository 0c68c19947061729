#pragma once
// A timed bomb lying in the field. The ship touching it arms it: its centre and its dashed
// range ring blink; `time` seconds later it blows (the blast is live, the ring goes) and
// `endTime` seconds after the touch it is gone. While the blast is live the ship within
// blastRadius loses one hit point, once per bomb.
#include <memory>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class SpriteRenderer;
}  // namespace sd

class BoomItem : public sd::Behaviour {
public:
    /// What every bomb shares (content/data/enemy_tuning.json "BoomItem"). Seconds, world units.
    struct Tuning {
        float blastRadius = 0;  // from the bomb, within which the live blast hurts the ship
        float centreBlink = 0;  // the armed centre fades out over this, and back
        float ringBlink = 0;    // and the ring
        float blastFrom = 0;    // the blast starts at this share of its size...
        float blastGrow = 0;    // ... and reaches it over this
    };
    void setTuning(const Tuning& t) { tuning_ = t; }
    const Tuning& tuning() const { return tuning_; }

    void onEnable() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;

    /// The armed bomb's blinking: centre and ring fading out and back, endlessly.
    void blink();
    /// The blast: live, shown, the ring hidden.
    void boom();
    /// The blast is over and the bomb leaves the field.
    void endBoom();

    sd::SpriteRenderer* centerSprite = nullptr;
    sd::SpriteRenderer* xuXianRange = nullptr;
    sd::Entity* boomXiaoguo = nullptr;
    /// Seconds from the touch to the blast, and to the bomb's removal (each bomb's own, from
    /// enemies.json "bombs").
    float time = 0;
    float endTime = 0;
    bool isBoom = false;
    /// The blast has already hurt the ship.
    bool isSuo = false;
    /// Touched and counting down to its blast (or blowing).
    bool armed() const { return armed_; }

    std::shared_ptr<const sd::AudioClip> armSound;
    std::shared_ptr<const sd::AudioClip> blastSound;

private:
    bool activatedOnce_ = false;
    Tuning tuning_;
    bool armed_ = false;
};
