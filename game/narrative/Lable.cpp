/*
 * Draws a two-segment leader line and then types a caption at its end. StartWriteLine fixes the
 * points, resets the growing ends and flags, starts drawLine and books CloseWriteLine, so the
 * drawing and the closing timer run side by side. Line renderer and caption are both optional:
 * without them the routine still steps through its points and finishes.
 */
#include "game/narrative/Lable.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using sd::Log;

void Lable::awake() {
    if (entity().childCount() > 0) lineRenderer = entity().child(0)->getComponent<sd::LineRenderer>();
    if (sd::Entity* caption = entity().findPath("Canvas/文本显示"))
        text = caption->getComponent<sd::ui::Text>();
}

void Lable::update() {
    if (followTarget) entity().setPosition(followTarget->position());
}

int Lable::StartAll(sd::Scene& scene) {
    int started = 0;
    for (sd::Entity* e : scene.findWithTag("lable")) {
        if (auto* label = e->getComponent<Lable>()) {
            label->StartWriteLine();
            ++started;
        }
    }
    return started;
}

void Lable::StartWriteLine() {
    Log::write("   ", entity().name());
    Log::write("绘制线路图");
    // The points are worked out once per start; update() moves the label without recomputing them.
    // An anchor at (10, 5) gives a corner at (12, 7) and an end at (14, 7).
    const sd::Vec3 p = createPostiion ? createPostiion->position() : entity().position();
    position0 = p;
    position1 = p + sd::Vec3{2, 2, 0};
    position2 = p + sd::Vec3{4, 2, 0};
    nowPostion1 = position0;
    nowPostion2 = position1;
    // A new start draws the whole line again rather than racing the second segment along.
    x = false;
    y = false;
    steps = 0;
    if (text) text->setText("");
    if (lineRenderer) {
        lineRenderer->setPositionCount(2);
        lineRenderer->setColor(sd::Color::white());
        lineRenderer->setWidth(kLineWidth);
        lineRenderer->setPosition(0, position0);
        lineRenderer->setPosition(1, position0);
    }
    stopRoutine(drawing_);
    drawing_ = startRoutine(drawLine());
    // A close still pending from an earlier start would wipe the new line before its time.
    cancelInvoke("CloseWriteLine");
    invoke("CloseWriteLine", kShowTime, [this] { CloseWriteLine(); });
}

sd::Routine Lable::drawLine() {
    for (;;) {
        ++steps;
        if (nowPostion1.x < position1.x) nowPostion1.x += kStep;
        else x = true;
        if (nowPostion1.y < position1.y) {
            nowPostion1.y += kStep;
        } else {
            y = true;
            // The rise of 2 takes about 25 steps of 0.08 and may overshoot slightly, so the second
            // segment takes the height actually reached and stays level.
            nowPostion2.y = nowPostion1.y;
        }
        if (lineRenderer) lineRenderer->setPosition(1, nowPostion1);
        bool written = false;
        if (x && y) {
            if (lineRenderer) lineRenderer->setPositionCount(3);
            if (nowPostion2.x < position2.x) {
                nowPostion2.x += kStep;
            } else if (text) {
                text->entity().setPosition({nowPostion2.x, nowPostion2.y + 0.5f, nowPostion2.z});
                sd::ui::Text* t = text;
                sd::Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); },
                                     "信号源", 0.2f);
                written = true;
            } else {
                written = true;
            }
            if (lineRenderer) lineRenderer->setPosition(2, nowPostion2);
        }
        if (written) co_return;
        co_await sd::seconds(kStepWait);
    }
}

void Lable::CloseWriteLine() {
    stopRoutine(drawing_);
    if (lineRenderer) lineRenderer->setPositionCount(0);
    if (text) {
        // The typing has to end before the text is emptied, or its next update would write
        // characters back.
        sd::Tweens::killAll(text->entity());
        text->setText("");
    }
}
