/*
 * Builds a scene where an on-screen joystick steers a ship over a grid. The stick lives on the
 * canvas and the ship in the world, and JoystickShip joins them by reading the stick through an
 * entity reference on each update. A LateRefresh then prints the axes that JoystickShip stored in
 * that frame. The demo script drives the same path from the outside by injecting touches at the
 * stick's place on the screen, so it exercises the real input handling.
 */
#include "samples/JoystickSample.h"

#include "engine/input/InputInjector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/JoystickShip.h"
#include "samples/LateRefresh.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"

namespace sd::samples {

using namespace palette;

namespace {

// Steps of 2 from -8 to 8 give nine vertical lines, while horizontal ones are kept to -4..4, which
// gives five. The two lines through the origin are thicker and brighter, and order -10 puts the
// grid behind the ship and its trail.
void addGrid(Scene& s) {
    Entity& grid = s.createEntity("Grid");
    for (int i = -8; i <= 8; i += 2) {
        for (int axis = 0; axis < 2; ++axis) {
            if (axis == 1 && (i < -4 || i > 4)) continue;
            Entity& e = s.createEntity("Grid line", &grid);
            auto& line = e.addComponent<LineRenderer>();
            const float f = static_cast<float>(i);
            if (axis == 0)
                line.setPositions({{f, -4.6f, 0}, {f, 4.6f, 0}});
            else
                line.setPositions({{-9.0f, f, 0}, {9.0f, f, 0}});
            line.setWidth(i == 0 ? 0.04f : 0.02f);
            line.setColor(kCyan.withAlpha(i == 0 ? 0.25f : 0.1f));
            line.setSortingOrder(-10);
        }
    }
}

Entity& addShip(Scene& s) {
    Entity& ship = s.createEntity("Ship");
    ship.addComponent<SpriteRenderer>(sampleSprite("ship.svg")).setSortingOrder(10);
    Entity& trail = s.createEntity("Trail", &ship);
    trail.setLocalPosition({0, -0.45f, 0});
    auto& ps = trail.addComponent<ParticleEmitter>();
    auto& st = ps.settings();
    st.rateOverTime = 6.0f;
    // Emission depends mostly on motion: at the ship's default 5 units per second it is 6 + 70 =
    // 76 particles a second, and at rest only 6.
    st.rateOverDistance = 14.0f;
    st.startLifetime = {0.35f, 0.6f};
    st.startSpeed = {0.2f, 0.6f};
    st.startSize = {0.2f, 0.35f};
    st.shapeDirection = {0, -1};
    st.shapeAngle = 25.0f;
    st.startColor = kCyan;
    st.startColorAlt = kViolet;
    st.randomColor = true;
    st.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    st.sizeOverLifetimeEnd = 0.2f;
    st.simulationSpace = SimulationSpace::World;
    ps.setSortingOrder(8);
    return ship;
}

}  // namespace

void JoystickSample::build(Scene& s) {
    addSampleCamera(s);
    addGrid(s);
    Entity& ship = addShip(s);

    Entity& canvas = sampleCanvas(s, "Canvas");
    ui::JoystickDef jd;
    jd.rect = ui::RectSpec::at({0, 0}, {200, 200}, {150, 160});
    jd.knobSize = 84;
    jd.ring = Color::white();
    jd.knob = Color::white();
    jd.ringSprite = sampleSprite("joystick_ring.svg");
    jd.knobSprite = sampleSprite("joystick_knob.svg");
    ui::Joystick& stick = ui::UiFactory::joystick(canvas, jd);

    // Starts empty because the LateRefresh below writes the text every frame.
    ui::Text& axes = sampleText(canvas, "Axes", ui::RectSpec::at({0, 0}, {260, 26}, {150, 284}), "",
                                17, kMuted, ui::Alignment::MiddleCenter);
    ui::Button& reset =
        sampleButton(canvas, "Reset", ui::RectSpec::at({1, 0}, {120, 40}, {-90, 80}), "复位");

    auto& fly = ship.addComponent<JoystickShip>();
    fly.joystick = EntityRef(&stick.entity());
    // Capturing these references binds to the objects themselves, so the listener still works
    // after build returns. The stick and the ship must exist for as long as the button can be
    // clicked.
    reset.onClick().addListener([&stick, &ship] {
        stick.resetKnob();
        ship.setLocalPosition({0, 0, 0});
        ship.setLocalEulerAngles({0, 0, 0});
    });
    // Running in lateUpdate means JoystickShip::update has already stored this frame's axes, so
    // the readout does not lag a frame behind.
    canvas.addComponent<LateRefresh>([&axes, &fly, &stick] {
        Vec2 in = fly.input();
        axes.setText(format("水平 %+.2f   垂直 %+.2f%s", in.x, in.y,
                            stick.isHeld() ? "   <color=#3de0ff>按住</color>" : ""));
    });

    addSampleHeader(s, "摇杆 · <color=#3de0ff>驾驶飞船</color>",
                    "拖动左下角摇杆，或按 <color=#ffb02e>WASD</color> / 方向键");

    // Unattended: a finger takes the joystick and steers up-right, then left.
    auto& demo = canvas.addComponent<DemoScript>();
    // The steps run long after build has returned, so they capture this pointer by value;
    // capturing the local variable by reference would dangle.
    Entity* ring = &stick.entity();
    demo.at(0.2f, [ring] { InputInjector::touchDown(1, DemoScript::screenCenter(*ring)); });
    // Six moves from 0.3 s to 0.8 s, each an offset from the ring's centre and not from the last
    // touch. Screen y grows downwards, so subtracting from y pushes up; the last move ends at
    // (+84, -96).
    for (int i = 1; i <= 6; ++i) {
        demo.at(0.2f + 0.1f * static_cast<float>(i), [ring, i] {
            Vec2 c = DemoScript::screenCenter(*ring);
            InputInjector::touchMove(
                1, {c.x + 14.0f * static_cast<float>(i), c.y - 16.0f * static_cast<float>(i)});
        });
    }
    // Lifts the finger at the offset of the last move, so the stick is held steady from 0.8 s
    // until the release.
    demo.at(1.9f, [ring] {
        Vec2 c = DemoScript::screenCenter(*ring);
        InputInjector::touchUp(1, {c.x + 84, c.y - 96});
    });
}

}  // namespace sd::samples
