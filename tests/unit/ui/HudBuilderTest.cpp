// A HUD built the way content builders make one (UiFactory inside a scene builder), played
// with scripted touches, and drawn to ui_hud.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

// Handles the test uses to reach widgets after the scene is built. They stay null until buildHud
// runs and point at components on the scene's entities, so they are of use only while that scene
// lives.
struct Hud {
    ui::Joystick* joystick = nullptr;
    ui::Button* fire = nullptr;
    ui::Scrollbar* exp = nullptr;
    ui::Image* hp = nullptr;
    ui::ScrollView list;
    ui::InputField* name = nullptr;
    int shots = 0;
};

// What a content builder writes (see the report's example).
void buildHud(Scene& scene, Hud& hud) {
    using namespace sd::ui;
    CanvasDef cd;
    cd.name = "HUD";
    cd.match = 0.5f;
    Entity& canvas = UiFactory::canvas(scene, cd);

    hud.joystick = &UiFactory::joystick(canvas, {});

    ButtonDef fire;
    fire.name = "attButton";
    // Anchored at the bottom-right corner with y going up, so the offset lands at screen (830,
    // 410), which is where the test taps.
    fire.rect = RectSpec::at({1, 0}, {150, 150}, {-130, 130});
    fire.color = Color::rgb8(255, 80, 120);
    fire.label = "开火";
    fire.fontSize = 32;
    hud.fire = &UiFactory::button(canvas, fire);
    hud.fire->onClick().addListener([&hud] { ++hud.shots; });

    ImageDef frame;
    frame.name = "HPshow";
    frame.rect = RectSpec::at({0, 1}, {304, 28}, {20, -20}, {0, 1});
    frame.color = Color::rgb8(61, 224, 255);
    ui::Image& hpFrame = UiFactory::image(canvas, frame);
    ImageDef body;
    body.name = "body";
    // An inset of 2 on each side leaves 300 of the frame's 304 pixels, x 22 to 322 on screen.
    body.rect = RectSpec::fill({2, 2}, {2, 2});
    body.color = Color::rgb8(255, 60, 90);
    body.raycastTarget = false;
    hud.hp = &UiFactory::image(hpFrame.entity(), body);
    hud.hp->type = ImageType::Filled;
    // 0.7 of 300 is 210 pixels, so the red ends at x 232, between the two pixels sampled at the
    // end of the test.
    hud.hp->setFillAmount(0.7f);

    ScrollbarDef exp;
    exp.name = "LvbarView";
    exp.rect = RectSpec::at({0.5f, 1}, {400, 12}, {0, -16}, {0.5f, 1});
    exp.size = 0;
    hud.exp = &UiFactory::scrollbar(canvas, exp);

    TextDef sector;
    sector.name = "xingquText";
    sector.rect = RectSpec::at({0.5f, 1}, {400, 40}, {0, -34}, {0.5f, 1});
    sector.text = "星区 <color=#ffb000>07</color> · <shake>警告</shake>";
    sector.fontSize = 28;
    UiFactory::text(canvas, sector);

    ScrollViewDef list;
    list.rect = RectSpec::at({1, 1}, {260, 200}, {-20, -20}, {1, 1});
    list.padding = {6, 6, 6, 6};
    list.spacing = 4;
    hud.list = UiFactory::scrollView(canvas, list);
    for (int i = 1; i <= 8; ++i) {
        TextDef row;
        row.name = "row";
        row.text = std::to_string(i) + ". 宇航员";
        row.fontSize = 22;
        row.alignment = Alignment::MiddleLeft;
        // The fixed row height keeps the content height independent of font metrics, so the test
        // can compute it exactly.
        UiFactory::text(hud.list.content->entity(), row)
            .entity()
            .addComponent<LayoutElement>()
            .preferredHeight = 30;
    }

    InputFieldDef name;
    // Centred 40 above the middle of the canvas, which is screen (480, 230), the point tapped
    // before typing.
    name.rect = RectSpec::at({0.5f, 0.5f}, {320, 44}, {0, 40});
    name.placeholder = "操作者，请键入你的名字";
    name.characterLimit = 8;
    hud.name = &UiFactory::inputField(canvas, name);
}

class HudBuilderTest : public UiFixture {};

TEST_F(HudBuilderTest, ABuiltHudTakesTouchesAndDraws) {
    // Declared ahead of the scene because the builder and the fire button's listener both hold
    // references to it.
    Hud hud;
    SceneManager::registerScene("hud", [&hud](Scene& s) { buildHud(s, hud); });
    Scene& s = SceneManager::loadNow("hud");
    frame();

    // 960 x 540 screen at match 0.5: canvas pixels are screen pixels.
    InputInjector::tap(1, {960 - 130, 540 - 130});
    frame();
    EXPECT_EQ(hud.shots, 1);
    // The joystick is built from an empty definition, so these positions depend on its default
    // place and size. Finger 2 is never lifted, hence the new id for the next tap.
    InputInjector::touchDown(2, {170, 540 - 170});
    InputInjector::touchMove(2, {170 + 55, 540 - 170});
    frame();
    EXPECT_NEAR(hud.joystick->horizontal(), 0.5f, 1e-4f);
    hud.exp->setSize(hud.exp->size() + 0.35f);
    // Eight rows of 30, seven gaps of 4 and 6 of padding at top and bottom make 280.
    EXPECT_NEAR(hud.list.content->size().y, 8 * 30 + 7 * 4 + 12, 1e-3f);
    hud.list.scrollRect->setVerticalNormalizedPosition(0);
    InputInjector::tap(3, {480, 270 - 40});
    // Queued in the same frame as the tap, so the text arrives only if the tap has focused the
    // field first.
    InputInjector::typeText("测试");
    frame();
    EXPECT_EQ(hud.name->text(), "测试");

    std::unique_ptr<Renderer> sw;
    try {
        SdlRendererConfig cfg;
        cfg.target = SdlRendererConfig::Target::Surface;
        cfg.width = 960;
        cfg.height = 540;
        sw = createSdlRenderer(cfg);
    } catch (const std::exception& e) {
        // Skipping returns from the test here, after the input checks have run, so only the
        // drawing part needs a renderer.
        GTEST_SKIP() << "no software renderer here: " << e.what();
    }
    sw->beginFrame(Color::rgb8(7, 11, 26));
    RenderSystem::drawScene(&s, *sw);
    sd::Image shot;
    // Read before endFrame, while the drawn frame is still open.
    ASSERT_TRUE(sw->readPixels(shot));
    sw->endFrame();
    if (const char* dir = std::getenv("SD_BINARY_DIR"))
        shot.savePng(std::filesystem::path(dir) / "ui_hud.png");
    // The HP bar is red up to 70 % of its inner width (x 22..322), cyan after.
    EXPECT_GT(shot.pixel(22 + 200, 20 + 14).r, 0.9f);
    // x 272 is past the fill's end, so the frame's cyan shows, with red at 61/255, about 0.24.
    EXPECT_LT(shot.pixel(22 + 250, 20 + 14).r, 0.5f);
}

}  // namespace
