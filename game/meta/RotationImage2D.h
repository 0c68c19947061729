#pragma once
// The ship-change view's skin carousel: three cards in a loop, the chosen one in the middle at
// full size, the others at the sides, smaller and behind it. A swipe (touch or mouse drag) or
// the arrow keys turn it by one card; the button under it acts on the skin in the middle: use
// it, buy it (skin2: 2000 coins and 10 signal coins, saved together with the skin), or unlock
// it by watching a rewarded video (skin1: the button starts the video itself).
// Pages: 1 = nomal, 2 = skin1, 3 = skin2; page 2 is in the middle when the view starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/platform/Subscription.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "game/meta/ItemData.h"
#include "game/meta/ItemPosData.h"

namespace sd {
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui
class RotationImageItem;

class RotationImage2D : public sd::Behaviour {
public:
    // --- designer fields
    sd::ui::Button* useButton = nullptr;
    sd::ui::Text* useButtonText = nullptr;  // found on the first frame (the button's child 0)
    sd::Vec2 itemSize{200, 260};           // canvas pixels; x sets the spacing
    std::vector<sd::Sprite> sprites;        // one per card
    int nowButtonType = 0;
    int idx = 2;
    float offset = 0;  // extra spacing, canvas pixels
    std::vector<sd::Entity*> itemEntity;
    std::vector<sd::Entity*> preItemEntity;
    std::vector<sd::ui::Image*> iconIdxEntity;
    sd::Entity* buyPanel = nullptr;
    sd::Entity* AdPanel = nullptr;
    std::vector<sd::Sprite> idxIconSprite;   // [0] other page, [1] this page
    std::vector<sd::Sprite> buyIconSprites;  // [0] locked or buy, [1] owned, [2] in use
    float spriteMaxScale = 1;
    float spriteMinScale = 0.5f;
    sd::ui::Image* buyIcon = nullptr;
    int needCoin = 2000;
    int needSignalCoin = 10;
    std::string Ad_Id;
    std::shared_ptr<const sd::AudioClip> turnSound;
    std::shared_ptr<const sd::AudioClip> buySound;
    std::shared_ptr<const sd::AudioClip> refuseSound;

    // --- state
    std::vector<ItemPosData> posDatas;
    std::vector<RotationImageItem*> itemList;
    std::vector<ItemData> itemDatas;

    int count() const { return static_cast<int>(sprites.size()); }

    void start() override;
    void update() override;

    void initButtonShow();
    void showUseButton(const std::string& text);
    void CalculatePos();
    /// Slot x for a ratio 0..1 of the loop of length L (canvas pixels).
    float GetX(float ratio, float length) const;
    float GetScale(float ratio, float max, float min) const;
    /// A swipe of `delta` screen pixels: right (> 0) turns one way, anything else the other.
    void Change(float delta);
    /// The button under the carousel.
    void press();
    /// A rewarded video's reward: skin1 unlocked and in use.
    void onReward();
    /// A bare card ("temp") with a rectangle, an image and a RotationImageItem, under `parent`.
    sd::Entity& CreateTemplate(sd::Entity& parent);

private:
    void setIcon(int k);
    void play(const std::shared_ptr<const sd::AudioClip>& clip) const;
    void listenForReward();
    sd::Subscription rewardSub_;
    bool rewardAttached_ = false;
    bool stickHeld_ = false;
};
