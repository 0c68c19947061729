/*
 * Offers two cards and sends the picked item into the run. On start the owned ids are turned into
 * items in the box panel's list, getCard2 draws from that list, and the draw fills the cards. Keys
 * and clicks both end in pick, which acts once, stores the item for the run and animates the
 * cards. The run then starts from the animation's end, or at once when there is no animator.
 */
#include "game/meta/InitBoxArmPanel.h"

#include "engine/animator/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/meta/BoxManger.h"
#include "game/meta/HomeScreenPort.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

void InitBoxArmPanel::start() {
    SaveSystem::Instance().Load_HaveInitItemList_Data2();
    if (suoLian1) suoLian1->setActive(true);
    if (suoLian2) suoLian2->setActive(true);
    // Must come before getCard2, which draws from the list filled here.
    initBoxItem();
    std::vector<std::shared_ptr<BoxItem>> items;
    if (BoxManger::instance) items = BoxManger::instance->getCard2();
    // Without a box panel the standard weapon is offered, so both cards hold an item and a run can
    // still start.
    if (items.empty()) items = {std::make_shared<BoxItem_Weapon_Normal>()};
    initCards(items);
    if (card1) card1->onClick().addListener([this] { pick(1); });
    if (card2) card2->onClick().addListener([this] { pick(2); });
}

void InitBoxArmPanel::update() {
    using sd::Input;
    using sd::Key;
    if (picked_) return;
    // Keys for both cards in the same frame pick card 1.
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::Digit1) || Input::getKeyDown(Key::Enter) ||
        Input::gamepadButtonDown(0))
        pick(1);
    else if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::Digit2) || Input::gamepadButtonDown(1))
        pick(2);
}

void InitBoxArmPanel::initBoxItem() {
    BoxManger* box = BoxManger::instance;
    if (!box) return;
    // Cleared first so that items drawn earlier are not listed twice. An id that matches nothing
    // in the catalogue adds nothing; an id owned twice adds the same shared item twice.
    box->haveBoxItemList.clear();
    for (int id : PlayerData::Instance().haveItemIdList)
        for (const auto& item : box->allBoxItemList)
            if (item && item->id() == id) box->haveBoxItemList.push_back(item);
}

void InitBoxArmPanel::initCards(const std::vector<std::shared_ptr<BoxItem>>& items) {
    if (items.empty()) return;
    card1BoxItem = items[0];
    // A single item goes on both cards, so either pick works.
    card2BoxItem = items.size() > 1 ? items[1] : items[0];
    auto show = [this](const std::shared_ptr<BoxItem>& item, sd::ui::Text* title, sd::ui::Image* image) {
        if (title) title->setText(item->title());
        if (auto it = itemSprites.find(item->id()); image && it != itemSprites.end()) image->setSprite(it->second);
    };
    show(card1BoxItem, card1_title, card1_image);
    show(card2BoxItem, card2_title, card2_image);
    for (sd::ui::Button* c : {card1, card2})
        if (c && !c->entity().children().empty()) c->entity().children().front()->setActive(false);
}

void InitBoxArmPanel::pick(int card) {
    if (picked_) return;
    sd::ui::Button* button = card == 1 ? card1 : card2;
    const std::shared_ptr<BoxItem>& item = card == 1 ? card1BoxItem : card2BoxItem;
    // Returns before picked_ is set, so a card that is missing leaves the other one open to pick.
    if (!button || !item) return;
    picked_ = true;
    if (pickSound) sd::Audio::playOneShot(pickSound);
    if (animator) animator->setBool("start", true);
    auto& carried = AwakeBoxItemManger::Instance().boxItems;
    // The run carries one item: whatever an earlier run left is dropped.
    carried.clear();
    carried.push_back(item);
    closeAndStart(*button);
    // With no animator no end event would come, so the run starts here.
    if (!animator) StartNewGame();
}

void InitBoxArmPanel::closeAndStart(sd::ui::Button& picked) {
    if (suoLian1) suoLian1->setActive(false);
    if (suoLian2) suoLian2->setActive(false);
    sd::ui::Button* other = &picked == card1 ? card2 : card1;
    if (!picked.entity().children().empty()) picked.entity().children().front()->setActive(true);
    if (other && !other->entity().children().empty()) other->entity().children().front()->setActive(false);
    if (other) sd::Tweens::scale(other->entity(), 0.2f, 0.2f);
    sd::Tweens::scale(picked.entity(), 1.8f, 0.3f);
}

void InitBoxArmPanel::StartNewGame() { HomeScreenPort::startGame(); }
