/*
 * Keeps the ids of the Entities now in the zone, and after each trigger event passes its wording
 * to show(), which updates the tile and the caption where they are set.
 */
#include "samples/TriggerZone.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "samples/SampleKit.h"

namespace sd::samples {

void TriggerZone::start() {
    show("等待球进入");
}

void TriggerZone::onTriggerEnter(Collider& other) {
    // The set changes before show() reads it, so the first ball in already lights the tile and
    // counts as 1.
    inside_.insert(other.entity().id());
    ++enters;
    show("<color=#33ff66>进入</color>：" + other.entity().name());
}

void TriggerZone::onTriggerExit(Collider& other) {
    inside_.erase(other.entity().id());
    ++exits;
    show("<color=#ff3dbb>离开</color>：" + other.entity().name());
}

void TriggerZone::show(const std::string& last) {
    const bool lit = !inside_.empty();
    if (light)
        light->setColor(lit ? palette::kAmber.withAlpha(0.75f) : palette::kCyan.withAlpha(0.35f));
    if (caption)
        caption->setText("<b>触发区</b>  内有 " + std::to_string(inside()) + " 个\n<size=80%>" +
                         last + "</size>");
}

}  // namespace sd::samples
