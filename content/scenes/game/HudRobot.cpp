// The robot companion on the HUD: a small neon robot at the left edge under the player's
// panel, its speech bubble with the typed line and the caret, the tip strip at the bottom of
// the screen, the docking bar and the signal sign, and the robot's animator (its moods).
//
// Layout (canvas pixels of the 960 x 540 reference, anchored top left so it also reads on a
// 2340 x 1080 phone, where the canvas is 960 x 443): the robot's centre sits 310 px in and
// 140 px down, under the end of the player's panel, right of the tip strips and clear of the
// joystick and of the terminal; its bubble opens to the right. The line is written at font size
// 50 in a holder scaled to 0.36 (18 px on the canvas), so the caret moves 50 holder units
// per character from -210, the rule the robot code follows.
#include <array>
#include <string>

#include "content/audio/RobotSounds.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/extras/RandomAnim.h"
#include "game/narrative/AiRobot.h"

namespace content::hud {

using sd::AnimationClip;
using sd::Ease;
using sd::Keyframe;
using sd::Vec3;
using sd::ui::Alignment;
using sd::ui::RectSpec;

namespace {

constexpr float kHolderScale = 0.36f;
const sd::Vec2 kTopLeft{0, 1};
const sd::Vec2 kCentre{0.5f, 0.5f};

sd::Sprite robotSprite(const std::string& file) {
    return sd::Sprite::load("robot/" + file);
}

// The eyes the robot can show; each state shows exactly one.
enum Eyes { kNormal, kHappy, kSleep, kScan, kWarn, kLoad, kEyesCount };
const char* const kEyeFiles[kEyesCount] = {"eyes_normal.svg", "eyes_happy.svg", "eyes_sleep.svg",
                                           "eyes_scan.svg",   "eyes_warn.svg",  "eyes_load.svg"};

struct RobotParts {
    sd::Entity* root = nullptr;
    sd::Entity* body = nullptr;
    sd::ui::CanvasGroup* bodyGroup = nullptr;
    std::array<sd::Entity*, kEyesCount> eyes{};
    sd::Entity* markWarn = nullptr;
    sd::Entity* markSignal = nullptr;
};

// Which eyes and marks a clip shows for its whole length.
void look(AnimationClip& clip, const RobotParts& p, Eyes shown, bool warn = false,
          bool signal = false) {
    for (int i = 0; i < kEyesCount; ++i) clip.active(*p.eyes[i], {{0.0f, i == shown}});
    // Awake and lit; the closed states dim the robot on their own tracks afterwards.
    sd::ui::CanvasGroup* g = p.bodyGroup;
    clip.floatTrack([g](float a) { g->setAlpha(a); }, {{0.0f, 1.0f}});
    clip.active(*p.markWarn, {{0.0f, warn}});
    clip.active(*p.markSignal, {{0.0f, signal}});
}

void bodyAlpha(AnimationClip& clip, const RobotParts& p, std::vector<Keyframe<float>> keys) {
    sd::ui::CanvasGroup* g = p.bodyGroup;
    clip.floatTrack([g](float a) { g->setAlpha(a); }, std::move(keys));
}

// The robot's moods. Closed: dim and asleep, now and then a little emote. Open: awake, bobbing.
// The rest play over the open robot and go back to it: emotes, talking, the signal report,
// scanning, collecting, the meteorite warning, docking, the signal pick-up and the yawn that
// closes a robot left open.
void buildAnimator(sd::Animator& anim, RobotParts& p) {
    anim.addBool("isopen")
        .addBool("randomEmjoy")
        .addInteger("emjoyState")
        .addBool("emjoy")
        .addTrigger("chat")
        .addTrigger("signal")
        .addBool("startScan")
        .addBool("StartScan")
        .addBool("checkYunshi")
        .addBool("insertSpaceStation")
        .addBool("pickUpSignal");

    sd::Entity& body = *p.body;
    const Vec3 one{1, 1, 1};
    const Vec3 small{0.82f, 0.82f, 1};

    AnimationClip closed(9.0f, true);
    look(closed, p, kSleep);
    closed.localScale(body, {{0.0f, small}}).localPosition(body, {{0.0f, {0, 0, 0}}});
    bodyAlpha(closed, p, {{0.0f, 0.55f}});
    closed.event(9.0f, "YawmIng_random");

    AnimationClip open(0.45f);
    look(open, p, kNormal);
    open.localScale(body, {{0.0f, small, Ease::OutBack}, {0.45f, one}});
    bodyAlpha(open, p, {{0.0f, 0.55f}, {0.2f, 1.0f}});
    open.event(0.45f, "OpenAfter");

    AnimationClip idle(2.0f, true);
    look(idle, p, kNormal);
    idle.active(*p.eyes[kNormal], {{0.0f, true}, {1.7f, false}, {1.82f, true}})
        .active(*p.eyes[kSleep], {{0.0f, false}, {1.7f, true}, {1.82f, false}})
        .localScale(body, {{0.0f, one}})
        .localPosition(body, {{0.0f, {0, 0, 0}, Ease::InOutSine},
                              {1.0f, {0, 3, 0}, Ease::InOutSine},
                              {2.0f, {0, 0, 0}}});
    bodyAlpha(idle, p, {{0.0f, 1.0f}});

    AnimationClip close(0.3f);
    look(close, p, kSleep);
    close.localScale(body, {{0.0f, one, Ease::InQuad}, {0.3f, small}});
    bodyAlpha(close, p, {{0.0f, 1.0f}, {0.3f, 0.55f}});

    AnimationClip talk(0.6f);
    look(talk, p, kHappy);
    talk.localScale(
        body, {{0.0f, one, Ease::OutQuad}, {0.15f, {1.1f, 1.1f, 1}, Ease::InOutQuad}, {0.6f, one}});

    // A random emote: the picker (RandomAnim) sets "emjoyState" to 1, 2 or 3 as the state is
    // entered, and one of three looks plays: a happy wiggle, a wink and a hop, a look around.
    AnimationClip randomEmote(0.05f);
    look(randomEmote, p, kNormal);
    const auto wiggle = [&](Eyes eyes) {
        AnimationClip c(1.2f);
        look(c, p, eyes);
        c.localRotation(body, {{0.0f, {0, 0, 0}, Ease::InOutSine},
                               {0.3f, {0, 0, 10}, Ease::InOutSine},
                               {0.6f, {0, 0, -10}, Ease::InOutSine},
                               {0.9f, {0, 0, 6}, Ease::InOutSine},
                               {1.2f, {0, 0, 0}}});
        c.event(1.2f, "showRandomEmjoyAfter");
        return c;
    };
    AnimationClip randomEmote1 = wiggle(kHappy);
    AnimationClip randomEmote2(1.2f);
    look(randomEmote2, p, kHappy);
    randomEmote2.active(*p.eyes[kHappy], {{0.0f, true}, {0.4f, false}, {0.55f, true}})
        .active(*p.eyes[kSleep], {{0.0f, false}, {0.4f, true}, {0.55f, false}})
        .localPosition(body, {{0.0f, {0, 0, 0}, Ease::OutQuad},
                              {0.3f, {0, 8, 0}, Ease::InQuad},
                              {0.6f, {0, 0, 0}},
                              {1.2f, {0, 0, 0}}});
    randomEmote2.event(1.2f, "showRandomEmjoyAfter");
    AnimationClip randomEmote3(1.2f);
    look(randomEmote3, p, kScan);
    randomEmote3.localPosition(*p.eyes[kScan], {{0.0f, {0, 0, 0}, Ease::InOutSine},
                                                {0.4f, {-10, 0, 0}, Ease::InOutSine},
                                                {0.8f, {10, 0, 0}, Ease::InOutSine},
                                                {1.2f, {0, 0, 0}}});
    randomEmote3.event(1.2f, "showRandomEmjoyAfter");

    AnimationClip emote(1.0f);
    look(emote, p, kHappy);
    emote.localPosition(body, {{0.0f, {0, 0, 0}, Ease::OutQuad},
                               {0.3f, {0, 10, 0}, Ease::InQuad},
                               {0.6f, {0, 0, 0}, Ease::OutQuad},
                               {0.8f, {0, 5, 0}, Ease::InQuad},
                               {1.0f, {0, 0, 0}}});
    emote.event(1.0f, "EmjoyAfter");

    AnimationClip signal(1.4f);
    look(signal, p, kNormal, false, true);
    signal.active(*p.markSignal,
                  {{0.0f, true}, {0.35f, false}, {0.5f, true}, {0.85f, false}, {1.0f, true}});

    AnimationClip scan(2.4f);
    look(scan, p, kScan);
    scan.localPosition(*p.eyes[kScan], {{0.0f, {-12, 0, 0}, Ease::InOutSine},
                                        {0.6f, {12, 0, 0}, Ease::InOutSine},
                                        {1.2f, {-12, 0, 0}, Ease::InOutSine},
                                        {1.8f, {12, 0, 0}, Ease::InOutSine},
                                        {2.4f, {0, 0, 0}}});

    AnimationClip collect(4.0f);
    look(collect, p, kLoad, false, true);
    collect.localScale(*p.markSignal, {{0.0f, one, Ease::InOutSine},
                                       {0.5f, {1.25f, 1.25f, 1}, Ease::InOutSine},
                                       {1.0f, one, Ease::InOutSine},
                                       {1.5f, {1.25f, 1.25f, 1}, Ease::InOutSine},
                                       {2.0f, one, Ease::InOutSine},
                                       {2.5f, {1.25f, 1.25f, 1}, Ease::InOutSine},
                                       {3.0f, one, Ease::InOutSine},
                                       {3.5f, {1.25f, 1.25f, 1}, Ease::InOutSine},
                                       {4.0f, one}});

    AnimationClip warning(0.5f, true);
    look(warning, p, kWarn, true);
    warning.active(*p.markWarn, {{0.0f, true}, {0.3f, false}})
        .localPosition(body, {{0.0f, {-2, 0, 0}},
                              {0.1f, {2, 0, 0}},
                              {0.2f, {-2, 0, 0}},
                              {0.3f, {2, 0, 0}},
                              {0.4f, {0, 0, 0}}});

    AnimationClip docking(1.6f);
    look(docking, p, kLoad);
    docking.localRotation(body, {{0.0f, {0, 0, 0}, Ease::InOutSine},
                                 {0.8f, {0, 0, -8}, Ease::InOutSine},
                                 {1.6f, {0, 0, 0}}});
    docking.event(1.6f, "InsertSpaceStationAfter");

    AnimationClip pickUp(1.0f);
    look(pickUp, p, kHappy, false, true);
    pickUp.localPosition(
        *p.markSignal, {{0.0f, {0, 36, 0}, Ease::OutBack}, {0.6f, {0, 50, 0}}, {1.0f, {0, 50, 0}}});
    pickUp.event(1.0f, "PickUpSingalAfter");

    AnimationClip yawn(1.6f);
    look(yawn, p, kSleep);
    yawn.localScale(
        body,
        {{0.0f, one, Ease::InOutSine}, {0.6f, {1.08f, 0.9f, 1}, Ease::InOutSine}, {1.6f, one}});
    yawn.event(0.0f, "Yawn").event(1.6f, "YawmAfter");

    anim.addState("Closed", closed);
    anim.addState("Open", open);
    anim.addState("Idle", idle);
    anim.addState("Close", close);
    anim.addState("Talk", talk);
    RandomAnim{}.attachTo(anim.addState("RandomEmote", randomEmote));
    anim.addState("RandomEmote1", randomEmote1);
    anim.addState("RandomEmote2", randomEmote2);
    anim.addState("RandomEmote3", randomEmote3);
    for (int i = 1; i <= 3; ++i)
        anim.addTransition("RandomEmote", "RandomEmote" + std::to_string(i))
            .whenEquals("emjoyState", i)
            .exitTime(1.0f);
    anim.addState("Emote", emote);
    anim.addState("Signal", signal);
    // The scan and the collection play once per start: entering consumes their flags.
    anim.addState("Scan", scan).onEnter([](sd::Animator& a) { a.setBool("StartScan", false); });
    anim.addState("Collect", collect).onEnter([](sd::Animator& a) {
        a.setBool("startScan", false);
    });
    anim.addState("Warning", warning);
    // A docking left unfinished (the ship flew off) is not replayed until the next arrival.
    anim.addState("Docking", docking).onExit([](sd::Animator& a) {
        a.setBool("insertSpaceStation", false);
    });
    anim.addState("PickUp", pickUp);
    anim.addState("Yawn", yawn);

    // The run's moments play whether the robot is open or not (a chat's close may come while
    // another moment is still on), and go back to where they came from.
    const auto moments = [&anim](const char* from) {
        anim.addTransition(from, "Warning").when("checkYunshi");
        anim.addTransition(from, "Docking").when("insertSpaceStation");
        anim.addTransition(from, "PickUp").when("pickUpSignal");
        anim.addTransition(from, "Scan").when("StartScan");
        anim.addTransition(from, "Collect").when("startScan");
        anim.addTransition(from, "Signal").when("signal");
    };
    anim.addTransition("Closed", "Open").when("isopen");
    moments("Closed");
    anim.addTransition("Closed", "RandomEmote").when("randomEmjoy");
    anim.addTransition("Open", "Idle").exitTime(1.0f);
    anim.addTransition("Idle", "Close").whenNot("isopen");
    moments("Idle");
    anim.addTransition("Idle", "Emote").when("emjoy");
    anim.addTransition("Idle", "RandomEmote").when("randomEmjoy");
    anim.addTransition("Idle", "Talk").when("chat");
    anim.addTransition("Idle", "Yawn").exitTime(5.0f);
    anim.addTransition("Close", "Closed").exitTime(1.0f);
    anim.addTransition("Warning", "Idle").whenNot("checkYunshi").when("isopen");
    anim.addTransition("Warning", "Closed").whenNot("checkYunshi").whenNot("isopen");
    for (const char* s : {"Talk", "Emote", "Signal", "Scan", "Collect", "Docking", "PickUp", "Yawn",
                          "RandomEmote1", "RandomEmote2", "RandomEmote3"}) {
        anim.addTransition(s, "Idle").exitTime(1.0f).when("isopen");
        anim.addTransition(s, "Closed").exitTime(1.0f).whenNot("isopen");
    }
}

void bindEvents(sd::Animator& anim, AiRobot& robot) {
    AiRobot* r = &robot;
    anim.bindEvent("OpenAfter", [r] { r->OpenAfter(); })
        .bindEvent("EmjoyAfter", [r] { r->EmjoyAfter(); })
        .bindEvent("showRandomEmjoyAfter", [r] { r->showRandomEmjoyAfter(); })
        .bindEvent("YawmAfter", [r] { r->YawmAfter(); })
        .bindEvent("YawmIng_random", [r] { r->YawmIng_random(); })
        .bindEvent("Yawn", [r] { r->Yawn(); })
        .bindEvent("InsertSpaceStationAfter", [r] { r->InsertSpaceStationAfter(); })
        .bindEvent("PickUpSingalAfter", [r] { r->PickUpSingalAfter(); });
}

// The bubble: a dark panel with a cyan edge and a tail towards the robot; the line and the
// caret sit in a holder scaled to 0.36.
void buildBubble(sd::Entity& root, AiRobot& robot) {
    auto& bubble = image(root, "bubble", RectSpec::at({1, 0.5f}, {120, 36}, {12, 2}, {0, 0.5f}),
                         colors::kPanel);
    sd::Entity& b = bubble.entity();
    robot.bubble = sd::ui::RectTransform::of(b);
    image(b, "上边", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {0, 0}}, colors::kCyan);
    image(b, "下边", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 1}, {0, 0}}, colors::kCyan.withAlpha(0.45f));
    image(b, "tail", RectSpec::at({0, 0.5f}, {12, 18}, {-6, 0}), sd::Color::white(),
          robotSprite("tail.svg"));

    const float holderX = robot.bubblePadding - AiRobot::kCaretStart * kHolderScale;
    sd::Entity& holder =
        rect(b, "holder", RectSpec::at({0, 0.5f}, {10, 10}, {holderX, 0})).entity();
    holder.setLocalScale({kHolderScale, kHolderScale, 1});
    auto& line = text(holder, "speech",
                      RectSpec::at(kCentre, {2600, 70}, {AiRobot::kCaretStart, 0}, {0, 0.5f}), "",
                      50, colors::kText, Alignment::MiddleLeft);
    line.setWrap(false);
    robot.text = &line;
    // The caret's left edge sits at its x, just after the last character.
    auto& caret = image(holder, "index",
                        RectSpec::at(kCentre, {16, 60}, {AiRobot::kCaretStart, 0}, {-0.2f, 0.5f}),
                        sd::Color::white(), robotSprite("caret.svg"));
    caret.entity().setActive(false);
    robot.index = &caret.entity();
    // The caret blinks on its own for as long as the scene lives.
    sd::ui::Image* c = &caret;
    sd::Tweens::to(
        caret.entity(), [c] { return c->color().a; },
        [c](float a) { c->setColor(c->color().withAlpha(a)); }, 0.25f, 0.45f)
        .setEase(Ease::InOutSine)
        .setLoops(-1, sd::LoopType::Yoyo);
    b.setActive(false);
}

// The strip at the bottom centre, between the joystick and the buttons, folded flat until a
// tip opens it.
void buildTipStrip(HudBuild& hb, AiRobot& robot) {
    auto& strip =
        image(hb.canvas, "buttomTip", RectSpec::at({0.5f, 0}, {320, 38}, {0, 30}), colors::kPanel);
    image(strip.entity(), "上边", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {0, 0}}, colors::kGreen);
    robot.tipText = &text(strip.entity(), "tipText", RectSpec::fill(), "", 19, colors::kGreen);
    strip.entity().setLocalScale({1, 0, 1});
    robot.tipImage = &strip;
}

// The docking bar over the tip strip; child 0 is the fill, full at an x scale of 1.4.
void buildDockingBar(HudBuild& hb, AiRobot& robot) {
    auto& bar = image(hb.canvas, "insertProgressBar", RectSpec::at({0.5f, 0}, {304, 14}, {0, 86}),
                      colors::kTrack);
    const float fullWidth = 300.0f / AiRobot::kBarFull;
    auto& fill = image(bar.entity(), "fill",
                       RectSpec::at({0, 0.5f}, {fullWidth, 10}, {2, 0}, {0, 0.5f}), colors::kCyan);
    fill.entity().setLocalScale({0, 1, 1});
    image(bar.entity(), "边", RectSpec::fill({-1, -1}, {-1, -1}), colors::kCyan.withAlpha(0.35f));
    bar.entity().setActive(false);
    robot.insertProgressBar = &bar;
}

// The signal-collected sign, just below the robot (clear of the joystick on a phone and
// of the signal's tip strip under the bubble): invisible and scaled to nothing until the
// pick-up animation brings it in.
void buildSign(HudBuild& hb, AiRobot& robot) {
    sd::ui::ButtonDef d;
    d.name = "acceptSignal";
    d.rect = RectSpec::at(kTopLeft, {30, 30}, {310, -226});
    d.sprite = robotSprite("sign.svg");
    d.color = sd::Color::white().withAlpha(0.0f);
    auto& sign = sd::ui::UiFactory::button(hb.canvas, d);
    sign.entity().setLocalScale({0, 0, 0});
    robot.acceptSignal = &sign;
}

}  // namespace

void buildRobot(HudBuild& hb) {
    sd::Entity& root =
        rect(hb.canvas, "AiRobot", RectSpec::at(kTopLeft, {60, 60}, {310, -140})).entity();
    RobotParts p;
    p.root = &root;
    image(root, "glow", RectSpec::at(kCentre, {112, 112}), sd::Color::white().withAlpha(0.8f),
          robotSprite("glow.svg"));
    image(root, "pulse", RectSpec::at(kCentre, {62, 62}), sd::Color::white().withAlpha(0.45f),
          robotSprite("pulse.svg"));
    auto& body = image(root, "body", RectSpec::at(kCentre, {60, 60}), sd::Color::white(),
                       robotSprite("body.svg"));
    p.body = &body.entity();
    p.bodyGroup = &p.body->addComponent<sd::ui::CanvasGroup>();
    for (int i = 0; i < kEyesCount; ++i) {
        p.eyes[i] = &image(*p.body, kEyeFiles[i], RectSpec::fill(), sd::Color::white(),
                           robotSprite(kEyeFiles[i]))
                         .entity();
        p.eyes[i]->setActive(i == kSleep);
    }
    p.markWarn = &image(*p.body, "mark_warn", RectSpec::at(kCentre, {26, 26}, {0, 42}),
                        sd::Color::white(), robotSprite("mark_warn.svg"))
                      .entity();
    p.markSignal = &image(*p.body, "mark_signal", RectSpec::at(kCentre, {28, 28}, {0, 42}),
                          sd::Color::white(), robotSprite("mark_signal.svg"))
                        .entity();
    p.markWarn->setActive(false);
    p.markSignal->setActive(false);

    // The animator first: the robot finds it when it wakes.
    auto& anim = root.addComponent<sd::Animator>();
    buildAnimator(anim, p);
    AiRobot& robot = root.addComponent<AiRobot>();
    bindEvents(anim, robot);

    buildBubble(root, robot);
    buildTipStrip(hb, robot);
    buildDockingBar(hb, robot);
    buildSign(hb, robot);

    robot.typeClip = robotTypeChirp();
    robot.voice = &root.addComponent<sd::AudioSource>(
        sd::AudioSourceDef{.clip = robot.typeClip, .volume = 0.5f, .playOnEnable = false});
}

}  // namespace content::hud
