#pragma once
// The caption of a signal source, drawn while the scan line passes: from an anchor a white
// leader line grows diagonally up and to the right, turns horizontal, and at its end the
// caption "信号源" is typed. 1.8 s after the start the line and the caption are gone. Every
// Entity tagged "lable" carries one; the scan line starts them all at once (StartAll).
//
// The line grows by a routine: one step every 0.01 s (at least one frame), 0.08 world units
// per step on each axis, so at 60 frames a second the caption shows after about 0.85 s.
//
// Scene shape: child 0 holds the polyline; "Canvas/文本显示" below the label is the caption
// (a world-space canvas). Units: world units and seconds.
#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class LineRenderer;
class Scene;
}  // namespace sd
namespace sd::ui {
class Text;
}

class Lable : public sd::Behaviour {
public:
    static constexpr float kStep = 0.08f;      // world units per step and axis
    static constexpr float kStepWait = 0.01f;  // seconds between steps
    static constexpr float kShowTime = 1.8f;   // seconds from the start to CloseWriteLine
    static constexpr float kLineWidth = 0.08f;

    void awake() override;
    void update() override;

    void StartWriteLine();
    void CloseWriteLine();

    /// StartWriteLine on every active Entity tagged "lable" in the scene.
    static int StartAll(sd::Scene& scene);

    // Designer fields.
    sd::Entity* createPostiion = nullptr;  // the anchor where the line starts
    sd::Entity* followTarget = nullptr;    // if set, the label follows it every frame

    // Found at creation.
    sd::LineRenderer* lineRenderer = nullptr;
    sd::ui::Text* text = nullptr;

    sd::Vec3 position0{}, position1{}, position2{};
    sd::Vec3 nowPostion1{}, nowPostion2{};
    bool x = false;
    bool y = false;
    /// Steps the drawing routine has taken since the last start.
    int steps = 0;

private:
    sd::Routine drawLine();
    sd::RoutineHandle drawing_;
};
