/*
 * Runs the module screen on two copies of the data: `moudles` is the whole list and `moudle` a
 * working copy of the entry shown. Changes are made on the copy and written back with setMoudle,
 * or the next showMoudle would bring the old values back. The slots mirror the two types kept in
 * GameData, and the installed flags are rebuilt from them in start. levelUp saves the wallet with
 * the list, while installOrRemove saves GameData alone. refreshInfo works out the price that
 * levelUp then charges, so it has to run after each change of module or level.
 */
#include "game/meta/MoudleSystemView.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/HomeScreenPort.h"
#include "game/profile/GameData.h"
#include "game/profile/MoudleList.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

// Going from level 1 to 2 costs entry 0, 120 coins; going from 8 to 9 costs entry 7, 1000 coins,
// and kMaxLv ends the purchases there.
const std::vector<int> MoudleSystemView::lv_need_coin = {120, 150, 360, 480, 600, 800, 950, 1000, 2000, 2000, 2000};

namespace {

const char* typeName(MoudleType t) {
    switch (t) {
        case MoudleType::HP: return "HP";
        case MoudleType::Speed: return "Speed";
        case MoudleType::Att: return "Att";
        case MoudleType::SmallPlan: return "SmallPlan";
        default: return "NULL";
    }
}

void setButtonText(sd::ui::Button* b, const std::string& text) {
    // The label is expected as a Text on child 0; a button built otherwise keeps its look.
    if (!b || b->entity().children().empty()) return;
    if (auto* t = b->entity().children().front()->getComponent<sd::ui::Text>()) t->setText(text);
}

}  // namespace

std::vector<Moudle> MoudleSystemView::defaultMoudles() {
    return {Moudle(1, MoudleType::NULL_, 10, "NULL", lv_need_coin),
            Moudle(1, MoudleType::HP, 10, "每升一级，提升5点机体强度", lv_need_coin),
            Moudle(1, MoudleType::Att, 10, "获得一家附属战斗机", lv_need_coin),
            Moudle(1, MoudleType::Speed, 10, "每升一级，提升10%的速度", lv_need_coin)};
}

void MoudleSystemView::start() {
    // The sprites come in the order HP, Att, Speed, not in the HP, Speed, Att order of the key
    // steps. With fewer than three, none is mapped and a filled slot keeps the picture it has.
    if (sprites.size() >= 3) {
        spriteDic[MoudleType::HP] = sprites[0];
        spriteDic[MoudleType::Att] = sprites[1];
        spriteDic[MoudleType::Speed] = sprites[2];
    }
    if (auto saved = SaveSystem::Instance().Load_MoudleList_Data())
        moudles = std::move(*saved);
    else
        moudles = defaultMoudles();
    playerCoin = PlayerData::Instance().coin;
    // The installed flags follow the slots in GameData.
    for (Moudle& m : moudles) m.isInstall = false;
    // Needs the loaded list with its flags cleared, because it sets the flags of the installed
    // modules. It also has to precede showMoudle, which copies the entry together with its flag.
    initMoudleShow();
    // The delayed call also slides the highlight to the HP button; the direct call below fills
    // only the texts.
    invoke("defaultMoudleShow", 0.8f, [this] { defaultMoudleShow(); });
    // Until then the screen already shows the HP module.
    showMoudle(MoudleType::HP);

    if (HpMoudle)
        HpMoudle->onClick().addListener([this] {
            onclickMoudleButtonChoose(*HpMoudle);
            showMoudle(MoudleType::HP);
        });
    if (SpeedMoudle)
        SpeedMoudle->onClick().addListener([this] {
            onclickMoudleButtonChoose(*SpeedMoudle);
            showMoudle(MoudleType::Speed);
        });
    if (AttMoudle)
        AttMoudle->onClick().addListener([this] {
            onclickMoudleButtonChoose(*AttMoudle);
            showMoudle(MoudleType::Att);
        });
    if (moudleInfoView_upLv) moudleInfoView_upLv->onClick().addListener([this] { levelUp(); });
    if (moudleInfoView_install) moudleInfoView_install->onClick().addListener([this] { installOrRemove(); });
}

void MoudleSystemView::update() {
    using sd::Input;
    using sd::Key;
    // Keeps the keys from buying or installing while the screen is hidden.
    if (!entity().activeInHierarchy()) return;
    const MoudleType order[] = {MoudleType::HP, MoudleType::Speed, MoudleType::Att};
    // A shown type that is none of the three counts as HP, position 0.
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (order[i] == moudle.moudleType) at = i;
    int step = 0;
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A)) step = -1;
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D)) step = 1;
    const float stick = Input::gamepadStick().x;
    // One push of the stick makes one step: it has to come back to 0.6 or less before it counts
    // again. A stick step replaces a key step of the same frame.
    if (std::abs(stick) > 0.6f && !stickHeld_) step = stick > 0 ? 1 : -1;
    stickHeld_ = std::abs(stick) > 0.6f;
    if (step) {
        // The + 3 keeps the index from going negative: left from HP gives (0 - 1 + 3) % 3 = 2,
        // Att; right from Att gives (2 + 1 + 3) % 3 = 0, HP.
        const MoudleType next = order[(at + step + 3) % 3];
        // Goes through the button so that its listener moves the highlight and shows the module.
        if (sd::ui::Button* b = buttonOf(next)) b->press();
    }
    // The gamepad's B is the screen's way back (the home screen's); A installs, X levels up.
    if (Input::getKeyDown(Key::U) || Input::gamepadButtonDown(Input::kPadX)) levelUp();
    if (Input::getKeyDown(Key::I) || Input::gamepadButtonDown(Input::kPadA)) installOrRemove();
}

sd::ui::Button* MoudleSystemView::buttonOf(MoudleType type) const {
    switch (type) {
        case MoudleType::HP: return HpMoudle;
        case MoudleType::Speed: return SpeedMoudle;
        case MoudleType::Att: return AttMoudle;
        default: return nullptr;
    }
}

void MoudleSystemView::play(const std::shared_ptr<const sd::AudioClip>& clip) const {
    if (clip) sd::Audio::playOneShot(clip);
}

void MoudleSystemView::initMoudleShow() {
    const GameData& g = GameData::Instance();
    const MoudleType types[] = {g.useMoudleType1, g.useMoudleType2};
    // Slots are matched to the saved types by position here but by id in installOrRemove, so
    // moudleSlots[0] must have id 1 and moudleSlots[1] id 2, or a module would come back in the
    // other slot.
    for (std::size_t i = 0; i < moudleSlots.size() && i < 2; ++i) {
        MoudleSlot& slot = moudleSlots[i];
        const MoudleType type = types[i];
        // An empty slot's isInstall is not touched, so it has to be false already for
        // installMoudle to find the slot free.
        if (type == MoudleType::NULL_) {
            if (slot.image) slot.image->setSprite(kongSlotSprite);
            if (slot.text) slot.text->setText("");
            continue;
        }
        if (slot.image && spriteDic.count(type)) slot.image->setSprite(spriteDic[type]);
        if (slot.text) slot.text->setText(typeName(type));
        slot.moudleType = type;
        slot.isInstall = true;
        // The slot keeps a copy as of now; a later level-up does not change it.
        for (const Moudle& m : moudles)
            if (m.moudleType == type) slot.intallMoudle = m;
        setInstallMoudle(type);
    }
}

void MoudleSystemView::setInstallMoudle(MoudleType type) {
    for (Moudle& m : moudles)
        if (m.moudleType == type) m.isInstall = true;
    // The shown copy is marked too, since setMoudle would otherwise write its old flag back over
    // the list entry.
    if (moudle.moudleType == type) moudle.isInstall = true;
}

void MoudleSystemView::defaultMoudleShow() {
    if (HpMoudle) onclickMoudleButtonChoose(*HpMoudle);
    showMoudle(MoudleType::HP);
}

void MoudleSystemView::onclickMoudleButtonChoose(sd::ui::Button& button) {
    if (!moudleChoose) return;
    // Only x moves, and it is the button's local x, so the highlight and the buttons need the same
    // parent space.
    sd::Tweens::localMoveX(*moudleChoose, button.entity().localPosition().x, 0.3f);
}

void MoudleSystemView::showMoudle(MoudleType type) {
    // A type that is not in the list leaves the former module shown.
    for (const Moudle& m : moudles)
        if (m.moudleType == type) moudle = m;  // the last of that type
    refreshInfo();
}

void MoudleSystemView::refreshInfo() {
    setButtonText(moudleInfoView_install, moudle.isInstall ? "卸下" : "安装");
    if (moudleInfoView_text) moudleInfoView_text->setText(moudle.content);
    if (moudleInfoView_nowLv) moudleInfoView_nowLv->setText("LV " + std::to_string(moudle.lv));
    if (nowLvText) nowLvText->setText("LV " + std::to_string(moudle.lv));
    if (coinText) coinText->setText("金币 " + std::to_string(PlayerData::Instance().coin));
    const int lv = moudle.lv;
    const bool top = lv >= kMaxLv;
    // Level 3 reads entry 2, 360 coins. A level below 1 or past the table gives 0 instead of
    // reading outside it. At the top level a price may still be stored here, but the label hides
    // it and levelUp refuses before using it.
    nowUpLvNeedCoin = (lv >= 1 && static_cast<std::size_t>(lv - 1) < moudle.lv_conin.size())
                          ? moudle.lv_conin[static_cast<std::size_t>(lv - 1)]
                          : 0;
    // The label shows what the next level-up charges (entry lv - 1), so the price the player
    // reads is the price paid.
    if (moudleInfoView_needCoin)
        moudleInfoView_needCoin->setText(top ? "已满级" : "升级需要 " + std::to_string(nowUpLvNeedCoin) + " 金币");
}

std::vector<Moudle>& MoudleSystemView::setMoudle(const Moudle& m) {
    // Matches by type, the key of the list; a type that is not listed changes nothing.
    for (Moudle& entry : moudles)
        if (entry.moudleType == m.moudleType) entry = m;
    return moudles;
}

MoudleSlot* MoudleSystemView::installMoudle() {
    for (MoudleSlot& slot : moudleSlots) {
        if (!slot.isInstall) {
            // The slot is claimed before it is filled, so the caller must go on to fill it, or it
            // stays taken with no module in it.
            slot.isInstall = true;
            return &slot;
        }
    }
    HomeScreenPort::pop("没有更多槽位", 1.0f);
    return nullptr;
}

void MoudleSystemView::levelUp() {
    if (moudle.moudleType == MoudleType::Att) {
        play(refuseSound);
        HomeScreenPort::pop("正在更新哦，马上推出", 1.0f);
        return;
    }
    // Checked before the price, so that a module at the top level is never charged.
    if (moudle.lv >= kMaxLv) {
        play(refuseSound);
        HomeScreenPort::pop("已达到等级上线", 1.0f);
        return;
    }
    PlayerData& wallet = PlayerData::Instance();
    if (wallet.coin < nowUpLvNeedCoin) {
        play(refuseSound);
        HomeScreenPort::pop("金币不足", 1.0f);
        return;
    }
    // Both or neither: the coins paid and the level bought are saved in one commit, so a
    // restart can never refund the coins while keeping the level (or the other way round).
    PlayerData paid = wallet;
    // Only copies change until the save succeeds, so a failed save has nothing to undo. With 500
    // coins at level 3, entry 2 takes 360 and leaves 140; the next price, 480, is then refused.
    paid.coin -= nowUpLvNeedCoin;
    Moudle raised = moudle;
    raised.lv += 1;
    std::vector<Moudle> list = moudles;
    for (Moudle& entry : list)
        if (entry.moudleType == raised.moudleType) entry = raised;
    MoudleList file;
    file.moudles = list;
    if (!SaveSystem::Instance().Save_Player_And_MoudleList(paid, file)) {
        play(refuseSound);
        HomeScreenPort::pop("保存失败，这次升级没有生效", 1.0f);
        return;
    }
    // The live objects take over the saved values, and the shown module is raised before
    // refreshInfo, which reads its level to set the next price.
    wallet.coin = paid.coin;
    moudle = raised;
    setMoudle(moudle);
    play(levelUpSound);
    HomeScreenPort::pop("升级成功", 1.0f);
    HomeScreenPort::walletCounters();
    refreshInfo();
    sd::Log::write("模块升级：", typeName(moudle.moudleType), " LV ", moudle.lv, " ", wallet.ToString());
}

void MoudleSystemView::installOrRemove() {
    if (moudle.moudleType == MoudleType::Att) {
        play(refuseSound);
        HomeScreenPort::pop("正在更新哦，马上推出", 1.0f);
        return;
    }
    GameData& g = GameData::Instance();
    // The button does the opposite of the current state: an installed module is taken out, any
    // other is put in.
    if (moudle.isInstall) {
        for (MoudleSlot& slot : moudleSlots) {
            if (slot.moudleType != moudle.moudleType) continue;
            if (slot.image) slot.image->setSprite(kongSlotSprite);
            if (slot.text) slot.text->setText("");
            slot.intallMoudle.reset();
            slot.isInstall = false;
            // The type is reset along with the flag, since this loop finds a module's slot by type
            // alone and would otherwise match a freed slot later.
            slot.moudleType = MoudleType::NULL_;
            if (slot.id == 1)
                g.useMoudleType1 = MoudleType::NULL_;
            else
                g.useMoudleType2 = MoudleType::NULL_;
            break;
        }
        moudle.isInstall = false;
        setMoudle(moudle);
        setButtonText(moudleInfoView_install, "安装");
        play(installSound);
        SaveSystem::Instance().Save_Game_Data(g);
        return;
    }
    MoudleSlot* slot = installMoudle();
    if (!slot) {
        // installMoudle has already shown the message, so only the sound is added.
        play(refuseSound);
        return;
    }
    if (slot->image && spriteDic.count(moudle.moudleType)) slot->image->setSprite(spriteDic[moudle.moudleType]);
    if (slot->text) slot->text->setText(typeName(moudle.moudleType));
    slot->intallMoudle = moudle;
    slot->isInstall = true;
    slot->moudleType = moudle.moudleType;
    moudle.isInstall = true;
    setMoudle(moudle);
    setButtonText(moudleInfoView_install, "卸下");
    if (slot->id == 1)
        g.useMoudleType1 = moudle.moudleType;
    else
        g.useMoudleType2 = moudle.moudleType;
    // The bonus is taken from the level at this moment: Speed at level 3 stores about 0.3, HP at
    // level 3 stores 3. Other types store none.
    if (moudle.moudleType == MoudleType::Speed)
        g.moudleSpeed = static_cast<double>(static_cast<float>(moudle.lv) * 0.1f);
    else if (moudle.moudleType == MoudleType::HP)
        g.moudleHP = moudle.lv;
    play(installSound);
    // The list file is not written: its installed flags are set again from these slot types at the
    // next start.
    SaveSystem::Instance().Save_Game_Data(g);
}
