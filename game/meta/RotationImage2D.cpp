/*
 * Turns a ring of skin cards and makes one button use, unlock or buy the skin in front.
 * CalculatePos lays out the slots once; after that Change moves each card to another slot and
 * steps idx, the chosen skin, by the same direction. initButtonShow derives the button, icon and
 * panels from idx and GameData, and press acts on the same idx: 1 is the normal skin, 2 is skin1
 * unlocked by a video, 3 is skin2 bought with coins. The video's result arrives later in onReward.
 */
#include "game/meta/RotationImage2D.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/HomeScreenPort.h"
#include "game/meta/RotationImageItem.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

void RotationImage2D::play(const std::shared_ptr<const sd::AudioClip>& clip) const {
    if (clip) sd::Audio::playOneShot(clip);
}

void RotationImage2D::start() {
    initButtonShow();
    if (useButton && !useButton->entity().children().empty())
        useButtonText = useButton->entity().children().front()->getComponent<sd::ui::Text>();
    if (useButton) useButton->onClick().addListener([this] { press(); });
    // Card i starts in slot i and slot 0 is the centre, so the first entry of itemEntity has to be
    // the card of skin 2 in this numbering, or picture and button would disagree.
    idx = 2;
    itemList.clear();
    for (sd::Entity* e : itemEntity) {
        auto* item = e ? e->getComponent<RotationImageItem>() : nullptr;
        if (!item) continue;
        item->SetAction([this](float d) { Change(d); });
        itemList.push_back(item);
    }
    // Has to fill posDatas before the loop below hands the places to the cards.
    CalculatePos();
    for (std::size_t i = 0; i < itemList.size() && i < posDatas.size(); ++i) {
        itemList[i]->PosId = static_cast<int>(i);
        itemList[i]->SetItemPos(posDatas[i]);
    }
    if (GameData::Instance().skin1) {
        initButtonShow();  // owned already: no video to offer
    } else {
        showUseButton("看广告");
        if (AdPanel) AdPanel->setActive(true);
    }
}

void RotationImage2D::update() {
    using sd::Input;
    using sd::Key;
    if (!entity().activeInHierarchy()) return;
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D)) Change(1);
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A)) Change(-1);
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::gamepadButtonDown(0)) press();
    const sd::Vec2 stick = Input::gamepadStick();
    if (std::abs(stick.x) > 0.6f) {
        // A held stick turns the ring once; it must return to 0.6 or less before it can turn it
        // again.
        if (!stickHeld_) Change(stick.x);
        stickHeld_ = true;
    } else {
        stickHeld_ = false;
    }
}

void RotationImage2D::setIcon(int k) {
    // The icons are 0 for not owned, 1 for owned and 2 for in use. A number without a sprite
    // leaves the icon as it is.
    if (buyIcon && k >= 0 && static_cast<std::size_t>(k) < buyIconSprites.size())
        buyIcon->setSprite(buyIconSprites[static_cast<std::size_t>(k)]);
}

void RotationImage2D::showUseButton(const std::string& text) {
    if (useButtonText) useButtonText->setText(text);
    // Both panels are hidden with each new text, so a caller that wants the price or the video
    // panel must show it after this call.
    if (buyPanel) buyPanel->setActive(false);
    if (AdPanel) AdPanel->setActive(false);
}

void RotationImage2D::initButtonShow() {
    const GameData& g = GameData::Instance();
    switch (idx) {
        case 1:
            showUseButton(g.useSkin == PlayerSkin::nomal ? "已使用" : "使用");
            setIcon(g.useSkin == PlayerSkin::nomal ? 2 : 1);
            break;
        case 2:
            showUseButton(g.useSkin == PlayerSkin::skin1 ? "已使用" : "使用");
            setIcon(g.useSkin == PlayerSkin::skin1 ? 2 : (g.skin1 ? 1 : 0));
            if (!g.skin1) {
                // Not owned: the button plays a video that unlocks it.
                showUseButton("看广告");
                if (AdPanel) AdPanel->setActive(true);
            }
            break;
        case 3:
            if (g.useSkin == PlayerSkin::skin2) {
                showUseButton("已使用");
                setIcon(2);
            } else if (g.skin2) {
                showUseButton("使用");
                setIcon(1);
            } else {
                showUseButton("购买");
                setIcon(0);
                if (buyPanel) buyPanel->setActive(true);
            }
            break;
        default:
            break;
    }
}

float RotationImage2D::GetX(float ratio, float length) const {
    if (ratio < 0 || ratio > 1) {
        sd::Log::write("比列必须在0-1之间");
        return 0;
    }
    // x runs out to a quarter of the length, back through 0 at ratio 0.5 to minus a quarter, and
    // home again. With length 300 and three cards, the ratios 0, 1/3 and 2/3 give 0, 50 and -50.
    if (ratio < 0.25f) return ratio * length;
    if (ratio < 0.75f) return (0.5f - ratio) * length;
    return (ratio - 1) * length;
}

float RotationImage2D::GetScale(float ratio, float max, float min) const {
    if (ratio < 0 || ratio > 1) {
        sd::Log::write("比列必须在0-1之间");
        return 0;
    }
    // The scale falls evenly from max at ratio 0 to min at 0.5 and rises again, the same on both
    // sides. With max 1 and min 0.4, d is 1.2, so 1/3 and 2/3 both give about 0.6.
    const float d = (max - min) * 2;
    return ratio < 0.5f ? max - d * ratio : max - d * (1 - ratio);
}

void RotationImage2D::CalculatePos() {
    const int n = count();
    posDatas.assign(static_cast<std::size_t>(n), {});
    itemDatas.clear();
    const float length = (itemSize.x + offset) * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // r stays from 0 to below 1, inside the range GetX and GetScale accept. With no cards the
        // loop does not run, so nothing is divided by zero.
        const float r = static_cast<float>(i) / static_cast<float>(n);
        itemDatas.push_back({i, 0});
        ItemPosData& p = posDatas[static_cast<std::size_t>(i)];
        p.x = GetX(r, length);
        p.scale = GetScale(r, spriteMaxScale, spriteMinScale);
        sd::Log::write("图片", i, "：水平坐标x = ", p.x, ",缩放大小scale = ", p.scale);
    }
    // Small slots come first, so the largest is drawn last, on top. With three slots and max above
    // min, slot 1 gets order 0, slot 2 order 1 and the centre slot 0 order 2.
    std::stable_sort(itemDatas.begin(), itemDatas.end(), [this](const ItemData& a, const ItemData& b) {
        return posDatas[static_cast<std::size_t>(a.PosId)].scale < posDatas[static_cast<std::size_t>(b.PosId)].scale;
    });
    for (std::size_t k = 0; k < itemDatas.size(); ++k)
        posDatas[static_cast<std::size_t>(itemDatas[k].PosId)].order = static_cast<int>(k);
}

void RotationImage2D::Change(float delta) {
    // Only the sign counts, so a long drag or a strong stick still turns one place; a delta of 0
    // turns like a negative one.
    const int s = delta > 0 ? 1 : -1;
    sd::Log::write("偏移：", s);
    play(turnSound);
    // Wraps within 1 to 3: from 3 forward (3 - 1 + 1 + 3) % 3 + 1 = 1, from 1 back (1 - 1 - 1 + 3)
    // % 3 + 1 = 3. The 3 is fixed while the cards turn by count(), so card and skin stay in step
    // only with three cards.
    idx = (idx - 1 + s + 3) % 3 + 1;
    initButtonShow();
    const int n = count();
    for (RotationImageItem* item : itemList) {
        item->ChangeID(s, n);
        // A negative PosId becomes a huge number in the cast, so this one test covers both ends;
        // such a card keeps its place.
        if (static_cast<std::size_t>(item->PosId) < posDatas.size())
            item->SetItemPos(posDatas[static_cast<std::size_t>(item->PosId)]);
    }
    // Marker i stands for idx i + 1; its first child is tinted orange when chosen and blue
    // otherwise.
    for (std::size_t i = 0; i < preItemEntity.size(); ++i) {
        sd::Entity* marker = preItemEntity[i];
        if (!marker || marker->children().empty()) continue;
        if (auto* img = marker->children().front()->getComponent<sd::ui::Image>())
            img->setColor(static_cast<int>(i) + 1 == idx ? sd::Color(1, 124.0f / 255.0f, 0, 1)
                                                         : sd::Color(0, 96.0f / 255.0f, 1, 1));
    }
    for (std::size_t i = 0; i < iconIdxEntity.size(); ++i)
        if (iconIdxEntity[i] && idxIconSprite.size() >= 2)
            iconIdxEntity[i]->setSprite(idxIconSprite[static_cast<int>(i) == idx - 1 ? 1 : 0]);
}

void RotationImage2D::listenForReward() {
    // press calls this each time; the flag keeps it to one subscription, so one reward is not
    // handled several times.
    if (rewardAttached_) return;
    rewardAttached_ = true;
    // The carousel may be the first to use the video service in this scene.
    const sd::Settings& s = sd::Settings::current();
    sd::RewardedVideo::provider().initialise(s.adAppId, s.adAppKey);
    rewardSub_ = sd::RewardedVideo::provider().listen([this](const sd::RewardedVideoEvent& e) {
        // With Ad_Id set, only a reward of that placement counts, so a video offered elsewhere
        // does not unlock the skin. An empty Ad_Id accepts a reward from any placement.
        if (e.type == sd::RewardedVideoEvent::Type::Reward && (Ad_Id.empty() || e.placementId == Ad_Id))
            onReward();
    });
}

void RotationImage2D::press() {
    // Comes before the video is shown, so that the reward finds its listener.
    listenForReward();
    GameData& g = GameData::Instance();
    switch (idx) {
        case 1:
            setIcon(2);
            showUseButton("已使用");
            g.useSkin = PlayerSkin::nomal;
            g.normalSkin = true;
            SaveSystem::Instance().Save_Game_Data(g);
            play(buySound);
            break;
        case 2: {
            if (g.skin1) {
                // Owned: use it (the video only unlocks it once).
                g.useSkin = PlayerSkin::skin1;
                showUseButton("已使用");
                setIcon(2);
                SaveSystem::Instance().Save_Game_Data(g);
                play(buySound);
                break;
            }
            // The video that unlocks skin1.
            auto& ads = sd::RewardedVideo::provider();
            if (!ads.isReady(Ad_Id)) ads.load(Ad_Id);
            // Nothing is granted here: the skin is unlocked only when the reward event reaches
            // onReward.
            ads.show(Ad_Id);
            break;
        }
        case 3: {
            if (g.skin2) {
                showUseButton("已使用");
                setIcon(2);
                g.useSkin = PlayerSkin::skin2;
                SaveSystem::Instance().Save_Game_Data(g);
                play(buySound);
                break;
            }
            PlayerData& wallet = PlayerData::Instance();
            // Both currencies must cover their price; having exactly the price is enough and
            // leaves 0.
            if (wallet.coin < needCoin || wallet.signalCoin < needSignalCoin) {
                play(refuseSound);
                HomeScreenPort::pop("金币不足", 1.0f);
                break;
            }
            // The skin and the payment are saved as one: never the skin without the coins
            // gone, nor the coins gone without the skin.
            PlayerData paid = wallet;
            // Payment and skin are changed on copies, so when the save fails the live wallet and
            // game data still hold the old values.
            paid.coin -= needCoin;
            paid.signalCoin -= needSignalCoin;
            GameData bought = g;
            bought.skin2 = true;
            if (!SaveSystem::Instance().Save_Player_And_Game_Data(paid, bought)) {
                play(refuseSound);
                HomeScreenPort::pop("保存失败，这次购买没有生效", 1.0f);
                break;
            }
            wallet.coin = paid.coin;
            wallet.signalCoin = paid.signalCoin;
            // Buying does not put the skin on: useSkin stays as it was, the button changes to use,
            // and a second press takes the owned branch above.
            g.skin2 = true;
            if (preItemEntity.size() >= 3 && preItemEntity[2])
                if (auto* marker = preItemEntity[2]->getComponent<RotationImageItem>()) marker->Lock = false;
            HomeScreenPort::pop("购买成功", 1.0f);
            showUseButton("使用");
            setIcon(1);
            HomeScreenPort::walletCounters();
            play(buySound);
            break;
        }
        default:
            break;
    }
}

void RotationImage2D::onReward() {
    GameData& g = GameData::Instance();
    g.useSkin = PlayerSkin::skin1;
    // In use from now on, so the button says so.
    showUseButton("已使用");
    setIcon(2);
    // Set before the save so that ownership and use are stored together; from then on press uses
    // the skin without a video.
    g.skin1 = true;
    SaveSystem::Instance().Save_Game_Data(g);
    HomeScreenPort::pop("成功解锁！", 1.0f);
    play(buySound);
}

sd::Entity& RotationImage2D::CreateTemplate(sd::Entity& parent) {
    // The new card is not added to itemEntity, the list from which start gathers the cards; the
    // caller has to do that for it to join the ring.
    sd::Entity& e = entity().scene().createEntity("temp", &parent);
    e.addComponent<sd::ui::RectTransform>().setSizeDelta(itemSize);
    e.addComponent<sd::ui::Image>();
    e.addComponent<RotationImageItem>();
    return e;
}
