#pragma once
// A box item: drawn from a box, owned by id, equipped before a run. The catalogue kinds are
// stateless: their getters return constants and their setters refuse (std::logic_error).
#include <memory>
#include <stdexcept>
#include <string>

#include "game/meta/BoxItemType.h"

class BoxItem {
public:
    virtual ~BoxItem() = default;
    virtual int id() const = 0;
    virtual BoxItemType type() const = 0;
    virtual std::string title() const = 0;
    virtual std::string content() const = 0;
    virtual int icon_idx() const = 0;
    virtual int shangNum() const = 0;

    void setId(int) { refuse(); }
    void setType(BoxItemType) { refuse(); }
    void setTitle(const std::string&) { refuse(); }
    void setContent(const std::string&) { refuse(); }
    void setIcon_idx(int) { refuse(); }
    void setShangNum(int) { refuse(); }

    /// Applies the item at the start of a run.
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}

private:
    [[noreturn]] static void refuse() { throw std::logic_error("BoxItem: not implemented"); }
};

/// The four catalogue kinds.
class BoxItem_Weapon_Weidan final : public BoxItem {
public:
    int id() const override { return 1; }
    BoxItemType type() const override { return BoxItemType::Gun_WeiDan; }
    std::string title() const override { return "武器：双向弹头"; }
    std::string content() const override { return "你现在可以在开始游戏时装备他了"; }
    int icon_idx() const override { return 0; }
    int shangNum() const override { return 80; }
    /// The ship's bullet kind becomes the two-way warhead.
    void OnEnter() override;
};

class BoxItem_Weapon_AddBoolean final : public BoxItem {
public:
    int id() const override { return 2; }
    BoxItemType type() const override { return BoxItemType::Gun_WeiDan; }
    std::string title() const override { return "加成：血量+3"; }
    std::string content() const override { return "你现在可以在开始游戏时装备他了"; }
    int icon_idx() const override { return 1; }
    int shangNum() const override { return 20; }
    /// What the title promises: 3 more maximum and current hit points for the run.
    void OnEnter() override;
};

class BoxItem_Weapon_Normal final : public BoxItem {
public:
    int id() const override { return 3; }
    BoxItemType type() const override { return BoxItemType::Gun_WeiDan; }
    std::string title() const override { return "武器：普通武器"; }
    std::string content() const override { return "你现在可以在开始游戏时装备他了"; }
    int icon_idx() const override { return 0; }
    int shangNum() const override { return 20; }
};

class BoxItem_Weapon_Shield final : public BoxItem {
public:
    int id() const override { return 4; }
    BoxItemType type() const override { return BoxItemType::Shield; }
    std::string title() const override { return "护盾"; }
    std::string content() const override { return "你可以在开始游戏时装备他了"; }
    int icon_idx() const override { return 0; }
    int shangNum() const override { return 20; }
    /// The ship's shield is switched on.
    void OnEnter() override;
};

/// A fresh item of the catalogue kind with that id, or nullptr.
std::shared_ptr<BoxItem> makeBoxItem(int id);
