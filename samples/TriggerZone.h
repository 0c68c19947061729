#pragma once
// The trigger zone of the physics sample: counts the balls inside it (onTriggerEnter/Exit),
// lights up while any is inside and writes what happened last into its caption.
#include <set>
#include <string>

#include "engine/scene/Behaviour.h"

namespace sd {
class SpriteRenderer;
class TextMesh;
}  // namespace sd

namespace sd::samples {

class TriggerZone : public Behaviour {
public:
    SpriteRenderer* light = nullptr;  // the zone's tile
    TextMesh* caption = nullptr;
    int enters = 0;
    int exits = 0;

    int inside() const { return static_cast<int>(inside_.size()); }

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void show(const std::string& last);

    std::set<std::uint64_t> inside_;  // Entity ids
};

}  // namespace sd::samples
