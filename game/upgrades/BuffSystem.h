#pragma once
// The buff catalogue of a run. Built at creation from the buff table (BuffKinds: one instance
// of each row's class keyed by kind, and a second set as the draw list, in the table's order),
// it draws a random buff for a level-up card, installs buffs and answers whether the ship holds
// a kind. One per game scene, published in `instance`; a new run (a new scene) starts with
// nothing installed.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "game/upgrades/Buff.h"

class BuffSystem : public sd::Behaviour {
public:
    static BuffSystem* instance;

    void awake() override;
    void onDestroy() override;

    /// A random entry of the draw list: uniform over the entries the table lets a card offer
    /// (Gun_WeaponBig, the last, is never offered). Installed buffs and the other card's buff
    /// are not excluded. nullptr when nothing may be offered.
    Buff* getCard();
    /// Appends the buff to havaBuffs, then runs its entry action (a card installs the draw
    /// list's instance). nullptr is ignored.
    void addBuff(Buff* buff);
    /// The same with the catalogue's instance of that kind.
    void addBuff(BuffType type);
    /// Takes the catalogue's instance of that kind out of havaBuffs (when there), then runs its
    /// OnExit. Entry actions are never undone.
    void reduceBuff(BuffType type);
    /// True when some installed buff reports that kind.
    bool verifyPlayerExist(BuffType type) const;

    /// The icon for a card (`iconSprites[index]`), or nullptr when there is none.
    const sd::Sprite* icon(int index) const;

    std::map<BuffType, std::unique_ptr<Buff>> buffDic;
    /// Installed this run, in order, repeats allowed (pointers into buffDic / buffsList).
    std::vector<Buff*> havaBuffs;
    std::vector<std::unique_ptr<Buff>> buffsList;
    /// Scene: buff icons by icon_idx (the table's icon column).
    std::vector<sd::Sprite> iconSprites;

    /// One new instance of each row of the buff table, in its order (Small before Big).
    static std::vector<std::unique_ptr<Buff>> makeCatalogue();
};
