#pragma once
// The box panel of the home screen: opening a box (叠加态盒子) plays the panel's animation,
// draws one box item from the catalogue, shows it and adds it to the owned items (saved at
// once); accepting it uses the box up. Lives on an always-active Entity of the home scene and
// shows or hides the panel it is given.
//
// States of one opening: idle (close buttons shown) -> opening (the animation; the close-X
// hidden, the open button refuses) -> item shown (the accept button shown) -> idle after the
// accept. The animation calls openFinish half way and lunFinish when the spin ends.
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

class BoxManger : public sd::Behaviour {
public:
    static BoxManger* instance;

    // --- designer fields
    sd::ui::Button* open_menu_Button = nullptr;  // does nothing
    sd::ui::Button* openButton = nullptr;
    sd::ui::Button* shouXiaButton = nullptr;  // accept (收下), hidden until an item is drawn
    sd::Entity* zhankaiImage = nullptr;       // unfolded by the animation; scale 0 when closed
    sd::ui::Button* closeButton = nullptr;
    sd::ui::Button* closeXbutton = nullptr;  // hidden while a box opens
    sd::Entity* BoxItemPanel = nullptr;      // where the drawn item shows
    sd::ui::Image* BoxItem_sprite = nullptr;
    sd::ui::Text* BoxItem_title = nullptr;
    sd::ui::Text* BoxItem_content = nullptr;
    std::vector<sd::Sprite> sprites;  // by icon_idx
    sd::Entity* panel = nullptr;      // the box panel itself
    sd::Entity* boxImage = nullptr;   // the box's picture: hidden while a drawn item shows
    sd::Animator* animator = nullptr; // the panel's animator (bool "openBox")
    std::shared_ptr<const sd::AudioClip> openSound;  // the box starts to open
    std::shared_ptr<const sd::AudioClip> drawSound;  // an item comes out
    std::shared_ptr<const sd::AudioClip> clickSound;

    // --- state
    std::vector<std::shared_ptr<BoxItem>> allBoxItemList;   // the catalogue
    std::vector<std::shared_ptr<BoxItem>> haveBoxItemList;  // drawn here; the loadout refills it
    std::map<BoxItemType, std::shared_ptr<BoxItem>> boxItemDic;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Shows the panel (the home screen's box button).
    void showBoxPanel();
    /// The open button: refuses without a box ("箱子不足"), else starts the animation.
    void openBox();
    /// Animation event half way: the item area shows.
    void openFinish();
    /// Animation event when the spin ends: an item is drawn and granted.
    void lunFinish();
    /// The accept button: the panel closes and the box is used up.
    void acceptItem();
    /// Either close button.
    void closePanel();
    /// An item drawn uniformly from the catalogue.
    std::shared_ptr<BoxItem> getCard();
    /// Two distinct owned items at random, or one standard weapon when two or fewer are owned.
    std::vector<std::shared_ptr<BoxItem>> getCard2();
    void hideChacha();
    void showChacha();
    /// Before the leaderboard shows: scale 0, desk icons back, panel hidden.
    void closeBoxPanel();

    bool isOpening() const { return opening_; }
    /// The item drawn by the last opening, until it is accepted.
    const std::shared_ptr<BoxItem>& drawnItem() const { return drawn_; }

private:
    void play(const std::shared_ptr<const sd::AudioClip>& clip) const;
    bool opening_ = false;
    std::shared_ptr<BoxItem> drawn_;
};
