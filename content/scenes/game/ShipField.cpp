#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/scenes/game/FieldLayout.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/ShipParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace content {

namespace {

// One edge: a trigger strip the ship passes into. The name P-Q pairs it with the edge Q-P on
// the opposite side (the ship reappears 5 units inside that one).
void edge(GameSceneRefs& refs, const char* name, sd::Vec3 local, sd::Vec2 size) {
    sd::Entity& e = refs.scene->createEntity(name, refs.mainArea);
    e.setTag("border");
    e.setLayer(defineGameLayers().border);
    e.setLocalPosition(local);
    e.addComponent<sd::BoxCollider>(size).setIsTrigger(true);
}

// A tutorial marker: a trigger across the tutorial's lane; its children are spawn points.
sd::Entity& marker(GameSceneRefs& refs, const char* name, float y,
                   std::initializer_list<sd::Vec3> points) {
    sd::Entity& m = refs.scene->createEntity(name, refs.tutorialArea);
    m.setLocalPosition({0, y, 0});
    m.addComponent<sd::BoxCollider>(sd::Vec2{2 * layout::kLaneHalfWidth, 1.5f}).setIsTrigger(true);
    int i = 1;
    for (sd::Vec3 p : points)
        refs.scene->createEntity(std::string(name) + "点" + std::to_string(i++), &m)
            .setLocalPosition(p);
    return m;
}

}  // namespace

void buildShipField(GameSceneRefs& refs) {
    const float w = layout::kFieldHalfWidth, h = layout::kFieldHalfHeight;
    // Side edges carry a 1 in their names (x wraps); top and bottom a 2 (y wraps).
    edge(refs, "0-1", {-w, 0, 0}, {1, 2 * h + 2});
    edge(refs, "1-0", {w, 0, 0}, {1, 2 * h + 2});
    edge(refs, "0-2", {0, -h, 0}, {2 * w + 2, 1});
    edge(refs, "2-0", {0, h, 0}, {2 * w + 2, 1});

    // The field's outline, faint, so the player sees where the wrap happens.
    sd::Entity& outline = refs.scene->createEntity("边界线", refs.mainArea);
    auto& line = outline.addComponent<sd::LineRenderer>();
    line.setUseWorldSpace(false);
    line.setLoop(true);
    line.setPositions({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    line.setWidth(0.08f);
    line.setColor(sd::Color::rgb8(0x3d, 0xe0, 0xff, 90));
    line.setSortingOrder(draw::kFieldLines);

    marker(refs, "新教程", 8, {{-3, 5, 0}, {0, 6, 0}, {3, 5, 0}});
    marker(refs, "新教程2", 20, {{0, 6, 0}});
}

}  // namespace content
