// The two boards of the tutorial's corridor that the run controller shows when the tutorial
// begins (StartHelp): what to press to fly, and what to press to fight, on a phone, on a
// keyboard and on a gamepad. World-space panels beside the ship's start, in the terminal's
// green.
#include <string>
#include <vector>

#include "content/scenes/game/GameSceneRefs.h"
#include "engine/core/Color.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/run/GameManger.h"

namespace content {

namespace {

constexpr float kCanvasScale = 0.03f;  // world units per canvas pixel
const sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);

// A board `width` canvas pixels wide and 150 high: the title on top, the lines under it.
void board(sd::Scene& s, sd::Entity& holder, float width, const std::string& title,
           const std::vector<std::string>& lines) {
    sd::Entity& canvas = s.createEntity("Canvas", &holder);
    canvas.addComponent<sd::ui::RectTransform>().setSize({width, 150});
    canvas.addComponent<sd::ui::Canvas>().setRenderMode(sd::ui::RenderMode::WorldSpace);
    canvas.setLocalScale({kCanvasScale, kCanvasScale, 1});
    using sd::ui::RectSpec;
    sd::ui::ImageDef bg;
    bg.name = "底";
    bg.rect = RectSpec::fill();
    bg.color = sd::Color::rgb8(0x02, 0x14, 0x08, 200);
    bg.raycastTarget = false;
    sd::Entity& back = sd::ui::UiFactory::image(canvas, bg).entity();
    for (auto [name, shape] : {std::pair{"上边", RectSpec{{0, 1}, {1, 1}, {0.5f, 1}, {0, 3}, {0, 0}}},
                              std::pair{"下边", RectSpec{{0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {0, 0}}}}) {
        sd::ui::ImageDef e;
        e.name = name;
        e.rect = shape;
        e.color = kGreen;
        e.raycastTarget = false;
        sd::ui::UiFactory::image(back, e);
    }
    sd::ui::TextDef t;
    t.name = "标题";
    t.rect = RectSpec::at({0.5f, 1}, {width - 20, 30}, {0, -19});
    t.text = title;
    t.fontSize = 22;
    t.color = kGreen;
    sd::ui::UiFactory::text(canvas, t);
    std::string body;
    for (const std::string& l : lines) body += (body.empty() ? "" : "\n") + l;
    t.name = "说明";
    t.rect = RectSpec::fill({12, 8}, {12, 38});
    t.text = body;
    t.fontSize = 17;
    t.color = sd::Color::rgb8(0xd8, 0xff, 0xe0);
    t.alignment = sd::ui::Alignment::UpperLeft;
    sd::ui::UiFactory::text(canvas, t).setLineSpacing(1.15f);
}

}  // namespace

void buildTutorialPanels(GameSceneRefs& refs) {
    GameManger& gm = *refs.gameManger;
    if (!gm.HelpPanel1 || !gm.HelpPanel2) return;
    // Where they stand clear of the HUD on every screen from 16:9 to 21:9 (the camera shows
    // 20 units of height; the HUD scales with the width): between the player's panel above
    // and the joystick and the fire buttons below; the left one, narrower, out at the side
    // left of the robot's place (nearer the lane the robot's head covers its title), the
    // right one short of the kill streak at the right edge.
    gm.HelpPanel1->setLocalPosition({-13.5f, 2.8f, 0});
    gm.HelpPanel2->setLocalPosition({7.8f, 2.8f, 0});
    board(*refs.scene, *gm.HelpPanel1, 240, "飞行",
          {"手机：拖动左下角的摇杆", "键盘：W A S D 或方向键", "手柄：左摇杆", "跟着箭头向上飞"});
    board(*refs.scene, *gm.HelpPanel2, 300, "战斗",
          {"开火：右下角开火键 / J / 手柄 A", "冲刺：冲刺键 / K / 手柄 B", "点射、自动：开火键上方切换",
           "空间限制：充满后点击 / L / 手柄 Y"});
}

}  // namespace content
