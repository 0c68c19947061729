/*
 * Runs the box panel of the home screen, from opening a box to keeping the item drawn. Two members
 * carry the state: opening_ is set from openBox until lunFinish has drawn an item, and drawn_
 * holds that item until acceptItem lets it go. While either is set no other box can be opened.
 * openFinish must come before lunFinish, since it hides the item's picture and texts that
 * lunFinish then fills and shows. HomeScreenPort carries the effects on the rest of the home
 * screen.
 */
#include "game/meta/BoxManger.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/HomeScreenPort.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

BoxManger* BoxManger::instance = nullptr;

void BoxManger::awake() {
    boxItemDic[BoxItemType::Gun_WeiDan] = std::make_shared<BoxItem_Weapon_Weidan>();
    // The wallet is read first inside the load, so writing it back never loses coins.
    SaveSystem::Instance().Load_HaveInitItemList_Data2();
    allBoxItemList = {std::make_shared<BoxItem_Weapon_Normal>(), std::make_shared<BoxItem_Weapon_AddBoolean>(),
                      std::make_shared<BoxItem_Weapon_Weidan>(), std::make_shared<BoxItem_Weapon_Shield>()};
    // Set last, so whoever finds the instance also finds the item lists filled.
    instance = this;
}

void BoxManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

void BoxManger::start() {
    if (openButton) openButton->onClick().addListener([this] { openBox(); });
    if (shouXiaButton) {
        shouXiaButton->onClick().addListener([this] { acceptItem(); });
        // Hidden until lunFinish has an item to accept.
        shouXiaButton->entity().setActive(false);
    }
    if (closeButton) closeButton->onClick().addListener([this] { closePanel(); });
    if (closeXbutton) closeXbutton->onClick().addListener([this] { closePanel(); });
    if (open_menu_Button) open_menu_Button->onClick().addListener([] {});
}

void BoxManger::update() {
    // Keys and gamepad on the open panel: Enter / Space / J (gamepad A) opens a box or accepts
    // the drawn item, Escape (gamepad B) closes.
    if (!panel || !panel->activeInHierarchy()) return;
    using sd::Input;
    using sd::Key;
    const bool ok = Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) ||
                    Input::getKeyDown(Key::J) || Input::gamepadButtonDown(0);
    const bool back = Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(1);
    // Confirm wins over back when both are pressed in one frame. Back works only with no box
    // opening and no item drawn, unlike closePanel, which accepts a drawn item.
    if (ok) {
        if (drawn_ && shouXiaButton && shouXiaButton->entity().activeSelf())
            acceptItem();
        else if (!opening_)
            openBox();
    } else if (back && !opening_ && !drawn_) {
        closePanel();
    }
}

void BoxManger::play(const std::shared_ptr<const sd::AudioClip>& clip) const {
    if (clip) sd::Audio::playOneShot(clip);
}

void BoxManger::showBoxPanel() {
    if (panel) panel->setActive(true);
    if (zhankaiImage) {
        // The frame unfolds from nothing each time the panel opens.
        zhankaiImage->setLocalScale({0, 0, 1});
        sd::Tweens::scale(*zhankaiImage, 1.0f, 0.35f).setEase(sd::Ease::OutBack);
    }
    if (BoxItemPanel) BoxItemPanel->setActive(false);
    if (boxImage) boxImage->setActive(true);
    if (openButton) openButton->entity().setActive(true);
    showChacha();
}

void BoxManger::openBox() {
    if (opening_ || drawn_) return;  // one box at a time
    play(clickSound);
    // The count is only tested here; acceptItem calls useUpBox once the item is taken.
    if (GameData::Instance().boxNum <= 0) {
        HomeScreenPort::pop("箱子不足", 1.0f);
        return;
    }
    // Set before the animation starts, so further presses are ignored while it plays.
    opening_ = true;
    HomeScreenPort::startAndJiku(false);
    HomeScreenPort::deskIcons(false);
    hideChacha();
    if (openButton) openButton->entity().setActive(false);
    if (closeButton) closeButton->entity().setActive(false);  // back with the item
    play(openSound);
    // With an animator this only sets the flag and returns, and the two finish steps are left to
    // be called later. Without one they run here at once, in the same order.
    if (animator) {
        animator->setBool("openBox", true);
    } else {
        openFinish();
        lunFinish();
    }
}

void BoxManger::openFinish() {
    if (BoxItemPanel) BoxItemPanel->setActive(true);
    if (BoxItem_sprite) BoxItem_sprite->entity().setActive(false);
    if (BoxItem_title) BoxItem_title->entity().setActive(false);
    if (BoxItem_content) BoxItem_content->entity().setActive(false);
}

void BoxManger::lunFinish() {
    if (animator) animator->setBool("openBox", false);
    std::shared_ptr<BoxItem> item = getCard();
    if (!item) return;
    // drawn_ takes over from opening_ as the lock, so openBox stays blocked until acceptItem
    // resets it.
    drawn_ = item;
    opening_ = false;
    if (boxImage) boxImage->setActive(false);  // the item takes the box's place
    if (BoxItem_sprite) {
        BoxItem_sprite->entity().setActive(true);
        // A negative index turns into a huge unsigned value, so the one comparison below rejects
        // both ends of the range and leaves the sprite as it was.
        const auto i = static_cast<std::size_t>(item->icon_idx());
        if (i < sprites.size()) BoxItem_sprite->setSprite(sprites[i]);
    }
    if (BoxItem_title) {
        BoxItem_title->entity().setActive(true);
        BoxItem_title->setText(item->title());
    }
    if (BoxItem_content) {
        BoxItem_content->entity().setActive(true);
        BoxItem_content->setText(item->content());
    }
    // Every draw is added here, repeats included, whereas the saved ids below stay unique.
    haveBoxItemList.push_back(item);
    if (shouXiaButton) shouXiaButton->entity().setActive(true);
    if (closeButton) closeButton->entity().setActive(true);
    play(drawSound);

    // Works on a copy and adds the id only when it is new: with {1, 3} owned, drawing 3 saves {1,
    // 3} and drawing 2 saves {1, 3, 2}.
    std::vector<int> owned = PlayerData::Instance().haveItemIdList;
    if (std::find(owned.begin(), owned.end(), item->id()) == owned.end()) owned.push_back(item->id());
    // Saved whether or not the list changed.
    SaveSystem::Instance().Save_HaveInitItemList_Data2(owned);
    sd::Log::write("开箱获得：", item->title());
}

void BoxManger::acceptItem() {
    if (!drawn_) return;
    play(clickSound);
    // Releases the lock; the item itself lives on in haveBoxItemList.
    drawn_.reset();
    showChacha();
    if (shouXiaButton) shouXiaButton->entity().setActive(false);
    if (panel) {
        panel->setActive(false);
        panel->setLocalPosition({0, 0, 0});
    }
    if (zhankaiImage) zhankaiImage->setLocalScale({0, 0, 1});
    // Undoes the two switches that openBox turned off.
    HomeScreenPort::deskIcons(true);
    HomeScreenPort::useUpBox();
    HomeScreenPort::startAndJiku(true);
}

void BoxManger::closePanel() {
    if (opening_) return;  // the close-X is hidden meanwhile; the other close waits too
    play(clickSound);
    if (drawn_) {
        acceptItem();  // an item drawn is kept: closing accepts it
        return;
    }
    closeBoxPanel();
}

std::shared_ptr<BoxItem> BoxManger::getCard() {
    if (allBoxItemList.empty()) return nullptr;
    // Each entry is equally likely, one in four with the list made in awake. The upper bound must
    // be exclusive, as the size itself is no valid index.
    return allBoxItemList[static_cast<std::size_t>(sd::Random::range(0, static_cast<int>(allBoxItemList.size())))];
}

std::vector<std::shared_ptr<BoxItem>> BoxManger::getCard2() {
    const int n = static_cast<int>(haveBoxItemList.size());
    // Two or fewer held items give the single normal weapon instead of a pair.
    if (n > 2) {
        const int a = sd::Random::range(0, n);
        // Drawn from one position fewer, then shifted past a: with n = 4 and a = 1, the draws 0, 1
        // and 2 become 0, 2 and 3. The positions differ, but both may hold the same kind of item.
        int b = sd::Random::range(0, n - 1);
        if (b >= a) ++b;  // a distinct second position, uniform over the others
        return {haveBoxItemList[static_cast<std::size_t>(a)], haveBoxItemList[static_cast<std::size_t>(b)]};
    }
    return {std::make_shared<BoxItem_Weapon_Normal>()};
}

void BoxManger::hideChacha() {
    if (closeXbutton) closeXbutton->entity().setActive(false);
}

void BoxManger::showChacha() {
    if (closeXbutton) closeXbutton->entity().setActive(true);
}

void BoxManger::closeBoxPanel() {
    if (zhankaiImage) zhankaiImage->setLocalScale({0, 0, 1});
    // Only the desk icons are restored, because startAndJiku is switched off by openBox alone and
    // acceptItem switches it back.
    HomeScreenPort::deskIcons(true);
    if (panel) panel->setActive(false);
}
