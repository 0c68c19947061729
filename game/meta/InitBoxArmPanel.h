#pragma once
// The pre-run loadout: before a run started from the home screen, two owned box items are
// offered as two cards under chain locks; the one picked goes with the ship into the run
// (AwakeBoxItemManger) and the panel's animation then starts the game scene. The offer is
// built the first time the panel shows. Keys: Left, 1 or Enter pick card 1; Right or 2 card 2.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "game/meta/BoxItem.h"

namespace sd {
class Animator;
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui

class InitBoxArmPanel : public sd::Behaviour {
public:
    // --- designer fields
    sd::Entity* suoLian1 = nullptr;  // the chain locks over the cards
    sd::Entity* suoLian2 = nullptr;
    sd::ui::Button* card1 = nullptr;  // child 0: the picked mark
    sd::ui::Button* card2 = nullptr;
    sd::ui::Text* card1_title = nullptr;
    sd::ui::Text* card2_title = nullptr;
    sd::ui::Image* card1_image = nullptr;
    sd::ui::Image* card2_image = nullptr;
    sd::Entity* oneArmCard = nullptr;
    sd::Animator* animator = nullptr;  // bool "start"; its end calls StartNewGame
    std::map<int, sd::Sprite> itemSprites;  // card pictures by item id
    std::shared_ptr<const sd::AudioClip> pickSound;

    // --- state
    std::shared_ptr<BoxItem> card1BoxItem;
    std::shared_ptr<BoxItem> card2BoxItem;

    void start() override;
    void update() override;

    /// The box panel's haveBoxItemList becomes the owned items (catalogue order by owned id).
    void initBoxItem();
    void initCards(const std::vector<std::shared_ptr<BoxItem>>& items);
    /// Picks card 1 or 2.
    void pick(int card);
    void closeAndStart(sd::ui::Button& picked);
    /// The animation's end: the run starts.
    void StartNewGame();

private:
    bool picked_ = false;
};
