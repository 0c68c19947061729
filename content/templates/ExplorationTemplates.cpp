/*
 * Turns two entries of exploration.json into pool templates, each registered under the name of its
 * pool kind. The JSON is read once, at registration; the builders capture the art paths and widths
 * by value, so they still work after the readers are gone. Each later call creates a new entity in
 * the scene it is given and sizes its sprite from those captured values.
 */
#include <string>

#include "content/DataFiles.h"
#include "content/templates/FieldKit.h"
#include "content/templates/Templates.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"

namespace content {

namespace {
constexpr int kNebulaOrder = -40;  // behind the distant stars
constexpr int kDebrisOrder = 4;    // with the field's pieces
}  // namespace

// The collection zone's wreckage and the far background's nebulae.
void registerExplorationTemplates() {
    const sd::JsonReader data = loadData("exploration.json");

    const sd::JsonReader debris = data["caijiZhangai"];
    const std::string debrisLook = debris["sprite"].asString();
    const float debrisWidth = debris["width"].asFloat();
    sd::TemplateRegistry::add(poolTemplateName(PoolType::caijiZhangai), [=](sd::Scene& s) -> sd::Entity& {
        // A broken hull plate: solid, never pushed, stopped by shots like a patch.
        sd::Entity& e = s.createEntity("采集区障碍");
        e.setTag("patch");
        e.addComponent<sd::SpriteRenderer>(spriteOfWidth(debrisLook, debrisWidth)).setSortingOrder(kDebrisOrder);
        auto& body = e.addComponent<sd::RigidBody>();
        body.setFreezePosition(true, true);
        body.setFreezeRotation(true);
        // The four corners follow the width alone. A width of 2 gives w = 0.84 and h = 0.6, hence
        // (-0.84, -0.6), (0.84, -0.36), (0.67, 0.6) and (-0.84, 0.48), in order round a convex,
        // slightly uneven shape.
        const float w = 0.42f * debrisWidth, h = 0.3f * debrisWidth;
        e.addComponent<sd::PolygonCollider>(std::vector<sd::Vec2>{{-w, -h}, {w, -h * 0.6f}, {w * 0.8f, h}, {-w, h * 0.8f}});
        return e;
    });

    const sd::JsonReader nebula = data["BlackGroupItem"];
    const std::string nebulaLook = nebula["sprite"].asString();
    const float nebulaWidth = nebula["width"].asFloat();
    sd::TemplateRegistry::add(poolTemplateName(PoolType::BlackGroupItem), [=](sd::Scene& s) -> sd::Entity& {
        sd::Entity& e = s.createEntity("背景星云");
        e.addComponent<sd::SpriteRenderer>(spriteOfWidth(nebulaLook, nebulaWidth)).setSortingOrder(kNebulaOrder);
        return e;
    });
}

}  // namespace content
