// The star backdrop: three layers of stars in front of the nebula and behind the field, each
// sliding at its own rate as the camera moves (backdrop.json).
#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/templates/FieldKit.h"
#include "engine/core/Color.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/extras/StarBackLayer.h"

namespace content {

void buildStarBackdrop(GameSceneRefs& refs) {
    if (!refs.camera) return;
    const sd::JsonReader data = loadData("backdrop.json");
    std::vector<std::string> looks;
    for (const auto& e : data["sprites"].elements()) looks.push_back(e.asString());
    if (looks.size() < 4) data["sprites"].fail("expected four star sprites");
    const sd::Vec2 box{data["wrap"][0].asFloat(), data["wrap"][1].asFloat()};
    sd::Entity& holder = refs.scene->createEntity("星空背景", refs.camera);
    // In front of the nebula (local z 8 on the camera), behind the field.
    holder.setLocalPosition({0, 0, 6});
    for (const auto& l : data["layers"].elements()) {
        const float width = l["width"].asFloat();
        sd::Entity& layer = refs.scene->createEntity(l["name"].asString(), &holder);
        auto& stars = layer.addComponent<StarBackLayer>();
        for (const auto& path : looks) stars.sprites.push_back(spriteOfWidth(path, width));
        stars.parallax = l["parallax"].asFloat();
        stars.box = box;
        stars.count = l["count"].asInt();
        stars.width = width;
        stars.color = sd::Color::white().withAlpha(l["alpha"].asFloat());
        stars.order = l["order"].asInt();
    }
}

}  // namespace content
