#pragma once
// The module screen ("强化机体"): three module buttons (HP, Speed, Att), the shown module's
// description, level and price, a level-up button and an install/remove button, and the two
// slots. Levels are bought with coins; the wallet and the module list are saved together, so a
// level-up is never half saved. Installing writes the slot's type and the module's bonus
// (taken from its level at that moment) into GameData; the ship applies it when a run begins.
// Keys: Left/Right (or A/D, the gamepad's stick) choose the module, U (the gamepad's X) levels
// up, I (the gamepad's A) installs or removes; Esc and the gamepad's B close the screen.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "game/meta/MoudleSlot.h"
#include "game/profile/Moudle.h"

namespace sd {
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui

class MoudleSystemView : public sd::Behaviour {
public:
    /// Level-up prices in coins; a level-up from level L costs entry L - 1.
    static const std::vector<int> lv_need_coin;
    static constexpr int kMaxLv = 9;

    // --- designer fields
    sd::ui::Button* HpMoudle = nullptr;
    sd::ui::Button* SpeedMoudle = nullptr;
    sd::ui::Button* AttMoudle = nullptr;
    sd::Entity* moudleInfoView = nullptr;
    sd::ui::Text* moudleInfoView_text = nullptr;
    sd::ui::Text* moudleInfoView_nowLv = nullptr;
    sd::ui::Text* moudleInfoView_needCoin = nullptr;
    sd::ui::Button* moudleInfoView_upLv = nullptr;
    sd::ui::Button* moudleInfoView_install = nullptr;  // child 0 reads "安装" or "卸下"
    sd::Entity* moudleChoose = nullptr;                // the highlight under the chosen button
    std::vector<MoudleSlot> moudleSlots;               // the two slots
    std::vector<sd::Sprite> sprites;                   // HP, Att, Speed
    sd::Sprite kongSlotSprite;                         // an empty slot
    sd::ui::Image* moudleSlot1Image = nullptr;
    sd::ui::Image* moudleSlot2Image = nullptr;
    sd::ui::Text* nowLvText = nullptr;
    sd::ui::Text* coinText = nullptr;  // the wallet, so the player sees what a level costs them
    std::shared_ptr<const sd::AudioClip> levelUpSound;
    std::shared_ptr<const sd::AudioClip> installSound;
    std::shared_ptr<const sd::AudioClip> refuseSound;

    // --- state
    std::vector<Moudle> moudles;
    Moudle moudle;  // the one shown
    int nowUpLvNeedCoin = 0;
    int playerCoin = 0;
    std::map<MoudleType, sd::Sprite> spriteDic;

    void start() override;
    void update() override;

    void initMoudleShow();
    void setInstallMoudle(MoudleType type);
    void defaultMoudleShow();
    void onclickMoudleButtonChoose(sd::ui::Button& button);
    void showMoudle(MoudleType type);
    std::vector<Moudle>& setMoudle(const Moudle& m);
    /// The first free slot, now marked taken; nullptr with "没有更多槽位" when both are taken.
    MoudleSlot* installMoudle();
    void upLv() {}

    /// The level-up button.
    void levelUp();
    /// The install / remove button.
    void installOrRemove();

    /// The list built when the module file does not exist.
    static std::vector<Moudle> defaultMoudles();

private:
    void refreshInfo();
    void play(const std::shared_ptr<const sd::AudioClip>& clip) const;
    sd::ui::Button* buttonOf(MoudleType type) const;
    bool stickHeld_ = false;
};
