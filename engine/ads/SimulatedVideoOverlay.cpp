#include "engine/ads/SimulatedVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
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
    Entity* root = nullptr;
    ui::Text* countdown = nullptr;
    ui::Text* unit = nullptr;
    ui::Text* hint = nullptr;
    ui::Image* progress = nullptr;
    int seconds = -1;
    bool done = false;
};

class SimulatedVideoOverlay::PanelOwner : public Component {
public:
    explicit PanelOwner(std::shared_ptr<Panel> p) : panel(std::move(p)) {}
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

bool SimulatedVideoOverlay::isShowing() const {
    auto p = panel_.lock();
    return p && p->root->activeSelf();
}

void SimulatedVideoOverlay::open(SimulatedRewardedVideo& video, const std::string& placementId) {
    takeDown();
    video_ = &video;
    placement_ = placementId;
    updatedSinceOpen_ = false;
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
}

void SimulatedVideoOverlay::takeDown() {
    if (auto p = panel_.lock()) {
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
    } else {
        p->countdown->setText(std::to_string(secs));
        p->countdown->setColor(kCyan);
        p->unit->setText("秒后获得奖励");
        p->hint->setText(kHintPlaying);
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
        root.addComponent<PanelOwner>(panel);
        panel->root = &root;

        // The dimmed layer takes every pointer, so nothing under the video can be pressed.
        ui::Button& dim = button(root, "Dim", ui::RectSpec::fill(), kDim, "", 20);
        dim.transition = ui::Transition::None;
        dim.onClick().addListener([this] {
            if (video_) video_->click();
        });
        Entity& d = dim.entity();

        image(d, "Glow", ui::RectSpec::at({0.5f, 0.5f}, {580, 320}, {0, 10}),
              kCyan.withAlpha(0.10f));
        Entity& f =
            image(d, "Frame", ui::RectSpec::at({0.5f, 0.5f}, {560, 300}, {0, 10}), kFrame).entity();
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

        ui::Button& closeButton =
            button(d, "Close", ui::RectSpec::at({1, 1}, {128, 48}, {-24, -24}, {1, 1}),
                   Color::rgb8(0x1b, 0x24, 0x44, 235), "关闭 ×", 22);
        image(closeButton.entity(), "Edge", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}}, kCyan);
        closeButton.onClick().addListener([this] {
            if (video_) video_->close();  // ends in close(), which takes the panel down
        });
    }
    panel_ = panel;
}

}  // namespace sd
