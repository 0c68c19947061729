/*
 * Builds a robot scene around one state machine and wires input and output to it. build() creates
 * the Entities first, because buildAnimator() needs body and halo for its clips to write to. The
 * clips move those two children while the Animator sits on their parent, Robot, whose own position
 * they leave alone. Control comes in through the buttons, which call RobotPanel, and goes out
 * through two clip events bound back to that same panel.
 */
#include "samples/AnimatorSample.h"

#include "engine/animator/Animator.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/RobotPanel.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"
#include "samples/Spinner.h"

namespace sd::samples {

using namespace palette;

namespace {
// The clips share these scales so that one ends where the next begins: open brings the body to
// kOpen, opened holds it there and close starts from it. A change to one value therefore carries
// through all three.
constexpr Vec3 kOne{1, 1, 1};
constexpr Vec3 kOpen{1.3f, 1.3f, 1};
constexpr Vec3 kHalo{1.7f, 1.7f, 1};
constexpr Vec3 kNone{0, 0, 1};
}  // namespace

// Parameters and states are added before the transitions that refer to them by name, so a renamed
// one must change in both places. Each of the six clips keys the scale of both body and halo, so a
// state sets the sizes it needs whichever state came before it.
void AnimatorSample::buildAnimator(Animator& anim, Entity& body, Entity& halo) {
    anim.addBool("isopen").addBool("run").addTrigger("emjoy");

    AnimationClip idle(2.0f, true);
    // The first and last keys are equal, so the loop has no jump at 2 s.
    idle.localPosition(body, {{0.0f, {0, 0, 0}, Ease::InOutSine},
                              {1.0f, {0, 0.18f, 0}, Ease::InOutSine},
                              {2.0f, {0, 0, 0}}})
        .localScale(body, {{0.0f, kOne}})
        .localRotation(body, {{0.0f, {0, 0, 0}}})
        .localScale(halo, {{0.0f, kNone}});

    AnimationClip open(0.6f);
    // OpenAfter comes at 0.45 s, as the halo reaches full size and before the clip ends at 0.6 s.
    open.localScale(body, {{0.0f, kOne, Ease::OutBack}, {0.5f, kOpen}})
        .localScale(halo, {{0.0f, kNone, Ease::OutBack}, {0.45f, kHalo}})
        .localRotation(body, {{0.0f, {0, 0, 0}}})
        .event(0.45f, "OpenAfter");

    AnimationClip opened(3.0f, true);
    opened.localScale(body, {{0.0f, kOpen}})
        .localScale(halo, {{0.0f, kHalo}})
        .localRotation(halo, {{0.0f, {0, 0, 0}}, {3.0f, {0, 0, -360}}})
        .localPosition(body, {{0.0f, {0, 0, 0}, Ease::InOutSine},
                              {1.5f, {0, 0.08f, 0}, Ease::InOutSine},
                              {3.0f, {0, 0, 0}}});

    AnimationClip close(0.4f);
    close.localScale(body, {{0.0f, kOpen, Ease::InQuad}, {0.4f, kOne}})
        .localScale(halo, {{0.0f, kHalo, Ease::InQuad}, {0.3f, kNone}});

    AnimationClip run(0.5f, true);
    // One sway from side to side takes the whole 0.5 s while the body hops twice, one hop of 0.25
    // s for each swing.
    run.localRotation(body, {{0.0f, {0, 0, -12}, Ease::InOutSine},
                             {0.25f, {0, 0, 12}, Ease::InOutSine},
                             {0.5f, {0, 0, -12}}})
        .localPosition(body, {{0.0f, {0, 0, 0}, Ease::OutQuad},
                              {0.125f, {0, 0.22f, 0}, Ease::InQuad},
                              {0.25f, {0, 0, 0}, Ease::OutQuad},
                              {0.375f, {0, 0.22f, 0}, Ease::InQuad},
                              {0.5f, {0, 0, 0}}})
        .localScale(body, {{0.0f, kOne}})
        .localScale(halo, {{0.0f, kNone}});

    AnimationClip emote(0.9f);
    // The event at 0.35 s falls on the top of the jump; the body lands at 0.7 s and the turn
    // finishes at 0.8 s, both inside the 0.9 s clip.
    emote.localRotation(body, {{0.0f, {0, 0, 0}, Ease::OutCubic}, {0.8f, {0, 0, 360}}})
        .localPosition(body, {{0.0f, {0, 0, 0}, Ease::OutQuad},
                              {0.35f, {0, 0.7f, 0}, Ease::InQuad},
                              {0.7f, {0, 0, 0}}})
        .localScale(body, {{0.0f, kOne}})
        .localScale(halo, {{0.0f, kNone}})
        .event(0.35f, "EmoteEvent");

    anim.addState("Idle", idle);
    anim.addState("Open", open);
    anim.addState("Opened", opened);
    anim.addState("Close", close);
    anim.addState("Run", run).setSpeed(1.0f);
    anim.addState("Emote", emote);

    anim.addTransition("Idle", "Open").when("isopen");
    // Run is entered from Idle alone. With run set while the robot is open, it first has to close
    // and pass through Idle.
    anim.addTransition("Idle", "Run").when("run");
    // Clearing isopen during the opening leaves for Close without reaching Opened; before 0.45 s,
    // OpenAfter is not reached either.
    anim.addTransition("Open", "Close").whenNot("isopen");
    anim.addTransition("Open", "Opened").exitTime(1.0f);
    anim.addTransition("Opened", "Close").whenNot("isopen");
    anim.addTransition("Close", "Idle").exitTime(1.0f);
    anim.addTransition("Run", "Idle").whenNot("run");
    anim.addAnyStateTransition("Emote").when("emjoy");
    // Emote returns to Idle, not to the state it interrupted. If isopen is still set, Idle leads
    // on to Open, and OpenAfter comes a second time.
    anim.addTransition("Emote", "Idle").exitTime(1.0f);
}

void AnimatorSample::build(Scene& s) {
    addSampleCamera(s);

    Entity& robot = s.createEntity("Robot");
    robot.setLocalPosition({0, 0.6f, 0});
    Entity& halo = s.createEntity("Halo", &robot);
    auto& haloSprite = halo.addComponent<SpriteRenderer>(sampleSprite("ring.svg"));
    haloSprite.setColor(Color(1, 1, 1, 0.7f));
    halo.setLocalScale(kNone);
    Entity& body = s.createEntity("Body", &robot);
    body.setLocalScale({1.4f, 1.4f, 1});
    // The picture has an Entity of its own because the clips overwrite the scale of body. Its 1.4
    // multiplies with theirs: 1.4 at rest, 1.4 * 1.3 = 1.82 when open.
    Entity& art = s.createEntity("Art", &body);
    art.setLocalScale({1.4f, 1.4f, 1});
    art.addComponent<SpriteRenderer>(sampleSprite("robot.svg")).setSortingOrder(5);

    auto& anim = robot.addComponent<Animator>();
    buildAnimator(anim, body, halo);

    Entity& lineEntity = s.createEntity("Event line");
    lineEntity.setLocalPosition({0, -2.0f, 0});
    auto& line = lineEntity.addComponent<TextMesh>();
    line.setSize(0.42f);
    line.setSortingOrder(20);
    Entity& logEntity = s.createEntity("Event log");
    logEntity.setLocalPosition({0, -2.9f, 0});
    auto& log = logEntity.addComponent<TextMesh>();
    log.setSize(0.26f);
    log.setColor(kMuted);
    log.setSortingOrder(20);

    addSampleHeader(s, "动画状态机 · <color=#3de0ff>参数、触发器与事件</color>",
                    "<color=#ffb02e>O</color> isopen   <color=#ffb02e>R</color> run   "
                    "<color=#ffb02e>E</color> emjoy 触发器");
    Entity& ctl = s.createEntity("Panel");
    auto& panel = ctl.addComponent<RobotPanel>();
    panel.animator = &anim;
    panel.line = &line;
    panel.log = &log;
    panel.readout = &addReadout(s, "Readout");
    // The handlers hold the panel by reference, so the Panel Entity has to live as long as the
    // animator can raise events.
    anim.bindEvent("OpenAfter", [&panel] {
        panel.onEvent("OpenAfter", "<color=#33ff66>机器人：</color>你好，飞行员！舱盖已经打开。");
    });
    anim.bindEvent("EmoteEvent", [&panel] {
        panel.onEvent("EmoteEvent",
                      "<color=#33ff66>机器人：</color><color=#ffb02e>耶！</color>转个圈给你看。");
    });

    Entity& canvas = sampleCanvas(s, "Canvas");
    ui::Button& open =
        sampleButton(canvas, "isopen button", ui::RectSpec::at({0.5f, 0}, {180, 42}, {-200, 60}),
                     "isopen 开/关 (O)");
    ui::Button& run = sampleButton(
        canvas, "run button", ui::RectSpec::at({0.5f, 0}, {180, 42}, {0, 60}), "run 开/关 (R)");
    ui::Button& emote =
        sampleButton(canvas, "emjoy button", ui::RectSpec::at({0.5f, 0}, {180, 42}, {200, 60}),
                     "emjoy 触发 (E)");
    open.onClick().addListener([&panel] { panel.toggleOpen(); });
    run.onClick().addListener([&panel] { panel.toggleRun(); });
    emote.onClick().addListener([&panel] { panel.emote(); });

    // Unattended: open the robot (its event types a line), then make it emote once.
    auto& demo = ctl.addComponent<DemoScript>();
    // The second tap waits until the opening, about 0.2 s + 0.6 s, is over, so the emote starts
    // from the opened robot.
    demo.at(0.2f, [&open] { DemoScript::tapOn(open.entity()); }).at(1.5f, [&emote] {
        DemoScript::tapOn(emote.entity());
    });
}

}  // namespace sd::samples
