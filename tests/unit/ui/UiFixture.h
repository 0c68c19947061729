#pragma once
// A scene with one screen canvas (960 x 540 screen unless a test resizes it) and helpers to
// make rects and run frames with injected input.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {

struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};  // sizeDelta
    Vec2 position{};      // anchoredPosition
};

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::setSize(960, 540);
        scene_ = &makeScene();
        canvasEntity_ = &scene_->createEntity("Canvas");
        canvasEntity_->addComponent<ui::RectTransform>();
        canvas_ = &canvasEntity_->addComponent<ui::Canvas>();
        scaler_ = &canvasEntity_->addComponent<ui::CanvasScaler>();
        ui().layout();
    }
    void TearDown() override {
        Screen::reset();
        EngineFixture::TearDown();
    }

    Scene& scene() { return *scene_; }
    Entity& canvasEntity() { return *canvasEntity_; }
    ui::Canvas& canvas() { return *canvas_; }
    ui::CanvasScaler& scaler() { return *scaler_; }
    ui::UiSystem& ui() { return scene_->system<ui::UiSystem>(); }

    /// A rect under `parent` (the canvas when null).
    ui::RectTransform& rect(const std::string& name, const RectDef& d = {},
                            Entity* parent = nullptr) {
        Entity& e = scene_->createEntity(name, parent ? parent : canvasEntity_);
        auto& rt = e.addComponent<ui::RectTransform>();
        rt.setAnchors(d.anchorMin, d.anchorMax);
        rt.setPivot(d.pivot);
        rt.setSizeDelta(d.size);
        rt.setAnchoredPosition(d.position);
        return rt;
    }
    /// A rect with a solid Image (a raycast target).
    ui::Image& image(const std::string& name, const RectDef& d = {}, Entity* parent = nullptr) {
        return rect(name, d, parent).entity().addComponent<ui::Image>();
    }

    /// Applies queued input and runs frames, as the application loop does.
    void frame(int n = 1) { frames(n); }

private:
    Scene* scene_ = nullptr;
    Entity* canvasEntity_ = nullptr;
    ui::Canvas* canvas_ = nullptr;
    ui::CanvasScaler* scaler_ = nullptr;
};

inline void expectVec(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace sd::test
