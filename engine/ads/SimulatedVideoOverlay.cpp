#include "engine/ads/SimulatedVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"

namespace sd {

namespace {

constexpr Color kDim = Color::rgb8(2, 4, 14, 222);
constexpr Color kFrame = Color::rgb8(10, 16, 40, 245);
constexpr Color kCyan = Color::rgb8(0x3d, 0xe0, 0xff);
constexpr Color kAmber = Color::rgb8(0xff, 0xb0, 0x2e);
constexpr Color kGreen = Color::rgb8(0x33, 0xff, 0x66);
constexpr Color kMuted = Color::rgb8(0x7f, 0xa8, 0xc8);

constexpr const char* kHintPlaying = "现在关闭将不会获得奖励";
constexpr const char* kHintDone = "<color=#33ff66>奖励已发放</color>，点击右上角关闭返回";
constexpr const char* kKeysPlaying = "方向键/摇杆 选择   Enter/A 确认   Esc/B 跳过（无奖励）";
constexpr const char* kKeysDone = "Enter/A 或 Esc/B 关闭";

// Key feedback, made once: a short tick when the highlight moves, a rising blip for a press.
const std::shared_ptr<const AudioClip>& moveSound() {
    static const auto clip = Synth::toClip(
        "video_overlay_move",
        Synth::tone({.wave = Wave::Square, .frequency = 660, .seconds = 0.05f, .volume = 0.18f}));
    return clip;
}
const std::shared_ptr<const AudioClip>& pressSound() {
    static const auto clip = Synth::toClip(
        "video_overlay_press", Synth::tone({.wave = Wave::Triangle, .frequency = 520,
                                            .endFrequency = 1040, .seconds = 0.12f, .volume = 0.3f}));
    return clip;
}

// A rim just outside its parent's rect, on the focused part of the panel (seen only while the
// player uses keys or a gamepad).
Entity& focusRing(Entity& parent) {
    Entity& ring = ui::UiFactory::rect(parent, "Focus", ui::RectSpec::fill({-6, -6}, {-6, -6})).entity();
    ring.addComponent<ui::FocusRim>();  // drawn only while the player uses keys or a pad
    const ui::RectSpec edges[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 3}, {}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {3, 0}, {}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {3, 0}, {}},
    };
    for (const ui::RectSpec& e : edges) {
        ui::ImageDef d;
        d.name = "Edge";
        d.rect = e;
        d.color = kAmber;
        d.raycastTarget = false;
        ui::UiFactory::image(ring, d);
    }
    return ring;
}

// Whole seconds as a player reads a countdown: 5 until 4 s are left, ..., 1 until the end.
int shownSeconds(double remaining) {
    return std::max(0, static_cast<int>(std::ceil(remaining - 1e-6)));
}

// Small builders: every part of the panel but the two buttons lets pointers through to the
// dimmed layer (a tap on the "video" is a tap on the panel).
ui::Image& image(Entity& parent, const char* name, const ui::RectSpec& rect, Color color) {
    ui::ImageDef d;
    d.name = name;
    d.rect = rect;
    d.color = color;
    d.raycastTarget = false;
    return ui::UiFactory::image(parent, d);
}

ui::Text& text(Entity& parent, const char* name, const ui::RectSpec& rect, std::string s,
               float size, Color color, ui::Alignment align = ui::Alignment::MiddleCenter) {
    ui::TextDef d;
    d.name = name;
    d.rect = rect;
    d.text = std::move(s);
    d.fontSize = size;
    d.alignment = align;
    d.color = color;
    d.wrap = false;
    return ui::UiFactory::text(parent, d);
}

ui::Button& button(Entity& parent, const char* name, const ui::RectSpec& rect, Color color,
                   std::string label, float size) {
    ui::ButtonDef d;
    d.name = name;
    d.rect = rect;
    d.color = color;
    d.label = std::move(label);
    d.fontSize = size;
    d.labelColor = Color::white();
    return ui::UiFactory::button(parent, d);
}

}  // namespace

// What update() writes into; owned by the panel's root Entity, so it lives exactly as long as
// the Entities it points into and the overlay sees it expire when the scene goes away.
struct SimulatedVideoOverlay::Panel {
    SimulatedVideoOverlay* owner = nullptr;  // cleared when the overlay takes the panel down
    Entity* root = nullptr;
    ui::Text* countdown = nullptr;
    ui::Text* unit = nullptr;
    ui::Text* hint = nullptr;
    ui::Text* keys = nullptr;
    ui::Image* progress = nullptr;
    ui::Image* glow = nullptr;
    Entity* rings[2] = {nullptr, nullptr};  // around the video and around the close button
    Focus focus = Focus::Video;
    bool stickHeld = false;
    int seconds = -1;
    bool done = false;
};

// Owns the panel's record and works the keys each frame: the panel's Entity carries it, so it
// runs in the scene's frame, after the input of the frame was applied.
class SimulatedVideoOverlay::PanelOwner : public Behaviour {
public:
    explicit PanelOwner(std::shared_ptr<Panel> p) : panel(std::move(p)) {}
    void update() override {
        if (panel->owner) panel->owner->keys(*panel);
    }
    std::shared_ptr<Panel> panel;
};

void SimulatedVideoOverlay::installAsDefault() {
    RewardedVideo::setDefaultOverlayFactory(
        [] { return std::make_shared<SimulatedVideoOverlay>(); });
}

SimulatedVideoOverlay::SimulatedVideoOverlay() = default;

SimulatedVideoOverlay::~SimulatedVideoOverlay() {
    takeDown();
}

int SimulatedVideoOverlay::captureId() const {
    return capture_ ? capture_->id() : 0;
}

SimulatedVideoOverlay::Focus SimulatedVideoOverlay::focus() const {
    auto p = panel_.lock();
    return p ? p->focus : Focus::Video;
}

bool SimulatedVideoOverlay::isShowing() const {
    auto p = panel_.lock();
    return p && p->root->activeSelf();
}

void SimulatedVideoOverlay::open(SimulatedRewardedVideo& video, const std::string& placementId) {
    takeDown();
    video_ = &video;
    placement_ = placementId;
    updatedSinceOpen_ = false;
    // The screens under the panel get no key, button, stick, pointer or text while it plays.
    capture_ = std::make_unique<InputCapture>();
    build();
    show(video.remainingSeconds());
}

void SimulatedVideoOverlay::update(double remainingSeconds) {
    if (!video_) return;
    const bool first = !updatedSinceOpen_;
    updatedSinceOpen_ = true;
    if (panel_.expired()) build();  // the scene it was in has gone
    if (!panel_.expired()) {
        show(remainingSeconds);
        return;
    }
    // No scene to show it in: nobody can press the close button.
    if (!first && remainingSeconds <= 0.0) video_->close();
}

void SimulatedVideoOverlay::close() {
    takeDown();
    video_ = nullptr;
    capture_.reset();  // the screens have the input again, with nothing held
}

void SimulatedVideoOverlay::takeDown() {
    if (auto p = panel_.lock()) {
        p->owner = nullptr;
        p->root->setActive(false);  // gone from this frame on, destroyed at its end
        p->root->destroy();
    }
    panel_.reset();
}

void SimulatedVideoOverlay::show(double remainingSeconds) {
    auto p = panel_.lock();
    if (!p || !video_) return;
    const int secs = shownSeconds(remainingSeconds);
    const bool done = remainingSeconds <= 0.0 && updatedSinceOpen_;
    const double total = video_->options().playSeconds;
    p->progress->setFillAmount(
        done || total <= 0.0 ? 1.0f : static_cast<float>(1.0 - remainingSeconds / total));
    if (secs == p->seconds && done == p->done) return;
    p->seconds = secs;
    p->done = done;
    if (done) {
        p->countdown->setText("完成");
        p->countdown->setColor(kGreen);
        p->unit->setText("感谢观看");
        p->hint->setText(kHintDone);
        p->keys->setText(kKeysDone);
        setFocus(*p, Focus::Close);  // what is left to do is close it
    } else {
        p->countdown->setText(std::to_string(secs));
        p->countdown->setColor(kCyan);
        p->unit->setText("秒后获得奖励");
        p->hint->setText(kHintPlaying);
        p->keys->setText(kKeysPlaying);
    }
}

void SimulatedVideoOverlay::setFocus(Panel& p, Focus f) {
    p.focus = f;
    p.rings[0]->setActive(f == Focus::Video);
    p.rings[1]->setActive(f == Focus::Close);
}

// Keys and gamepad, from the panel's own capture: Esc / B (or Backspace) close it at any time,
// as the close button does; the arrows, Tab or the stick move the highlight between the video
// and the close button; Enter, Space or A press the highlighted one (the video: a click on
// it). Every choice ticks or blips, and a press on the video flashes its frame.
void SimulatedVideoOverlay::keys(Panel& p) {
    if (!video_ || !capture_ || !capture_->holds()) return;
    const InputView& in = capture_->input();
    if (in.getKeyDown(Key::Escape) || in.getKeyDown(Key::Backspace) || in.gamepadButtonDown(Input::kPadB)) {
        Audio::playOneShot(pressSound());
        video_->close();  // ends in close(), which takes the panel down
        return;
    }
    const Vec2 stick = in.gamepadStick();
    const bool pushed = std::abs(stick.x) > 0.6f || std::abs(stick.y) > 0.6f;
    const bool fresh = pushed && !p.stickHeld;
    p.stickHeld = pushed;
    if (fresh || in.getKeyDown(Key::Tab) || in.getKeyDown(Key::Left) || in.getKeyDown(Key::Right) ||
        in.getKeyDown(Key::Up) || in.getKeyDown(Key::Down)) {
        setFocus(p, p.focus == Focus::Video ? Focus::Close : Focus::Video);
        Audio::playOneShot(moveSound());
    }
    if (in.getKeyDown(Key::Enter) || in.getKeyDown(Key::Space) || in.gamepadButtonDown(Input::kPadA)) {
        Audio::playOneShot(pressSound());
        if (p.focus == Focus::Close) {
            video_->close();
            return;
        }
        video_->click();
        ui::Image* g = p.glow;
        g->setColor(kAmber.withAlpha(0.55f));
        Tweens::to(g->entity(), [g] { return g->color(); }, [g](Color c) { g->setColor(c); },
                   kCyan.withAlpha(0.10f), 0.25f);
    }
}

void SimulatedVideoOverlay::build() {
    Scene* scene = SceneManager::active();
    if (!scene || !video_) return;
    auto panel = std::make_shared<Panel>();
    {
        Scene::BuildScope scope(*scene);
        ui::CanvasDef canvas;
        canvas.name = kCanvasName;
        canvas.sortingOrder = kSortingOrder;
        canvas.match = 0.5f;
        Entity& root = ui::UiFactory::canvas(*scene, canvas);
        if (auto* c = root.getComponent<ui::Canvas>()) c->setInputCapture(captureId());
        root.addComponent<PanelOwner>(panel);
        panel->owner = this;
        panel->root = &root;

        // The dimmed layer takes every pointer, so nothing under the video can be pressed.
        ui::Button& dim = button(root, "Dim", ui::RectSpec::fill(), kDim, "", 20);
        dim.transition = ui::Transition::None;
        dim.onClick().addListener([this] {
            if (video_) video_->click();
        });
        Entity& d = dim.entity();

        panel->glow = &image(d, "Glow", ui::RectSpec::at({0.5f, 0.5f}, {580, 320}, {0, 10}),
                             kCyan.withAlpha(0.10f));
        Entity& f =
            image(d, "Frame", ui::RectSpec::at({0.5f, 0.5f}, {560, 300}, {0, 10}), kFrame).entity();
        panel->rings[0] = &focusRing(f);
        const ui::RectSpec edges[] = {
            {{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {}},
            {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}},
            {{0, 0}, {0, 1}, {0, 0.5f}, {2, 0}, {}},
            {{1, 0}, {1, 1}, {1, 0.5f}, {2, 0}, {}},
        };
        for (const ui::RectSpec& e : edges) image(f, "Edge", e, kCyan);

        Entity& tag =
            image(f, "Tag", ui::RectSpec::at({0, 1}, {64, 30}, {20, -20}, {0, 1}), kAmber).entity();
        text(tag, "Title", ui::RectSpec::fill(), "<b>广告</b>", 20, Color::rgb8(0x07, 0x0b, 0x1a));
        text(f, "Placement", ui::RectSpec::at({0, 1}, {400, 30}, {96, -20}, {0, 1}),
             "激励视频 · " + placement_, 18, kMuted, ui::Alignment::MiddleLeft);

        panel->countdown = &text(
            f, "Countdown", ui::RectSpec::at({0.5f, 0.5f}, {400, 110}, {0, 24}), "", 88, kCyan);
        panel->unit = &text(f, "Unit", ui::RectSpec::at({0.5f, 0.5f}, {400, 34}, {0, -50}), "", 22,
                            Color::white());

        Entity& track = image(f, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {-64, 8}, {0, 34}},
                              Color::rgb8(40, 48, 70))
                            .entity();
        panel->progress = &image(track, "Fill", ui::RectSpec::fill(), kCyan);
        panel->progress->type = ui::ImageType::Filled;
        panel->progress->setFillAmount(0.0f);

        panel->hint =
            &text(d, "Hint", ui::RectSpec::at({0.5f, 0.5f}, {560, 34}, {0, -172}), "", 18, kMuted);
        panel->keys =
            &text(d, "Keys", ui::RectSpec::at({0.5f, 0.5f}, {640, 24}, {0, -204}), "", 14, kMuted);

        ui::Button& closeButton =
            button(d, "Close", ui::RectSpec::at({1, 1}, {128, 48}, {-24, -24}, {1, 1}),
                   Color::rgb8(0x1b, 0x24, 0x44, 235), "关闭 ×", 22);
        image(closeButton.entity(), "Edge", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}}, kCyan);
        closeButton.onClick().addListener([this] {
            if (video_) video_->close();  // ends in close(), which takes the panel down
        });
        panel->rings[1] = &focusRing(closeButton.entity());
    }
    setFocus(*panel, Focus::Video);
    panel_ = panel;
}

}  // namespace sd
