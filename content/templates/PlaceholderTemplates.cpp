#include "content/templates/Templates.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"

namespace content {

// Kinds whose real template is not built yet get a stand-in: a dashed diamond with the
// kind's name, so a wave or a map that spawns one shows where it would be.
void registerPlaceholderTemplates() {
    // Enemy kinds not built yet are fought as standard gunners meanwhile (in pools of their
    // own), so a wave that draws them stays a wave that can be won: a stand-in that cannot be
    // hit would stall it.
    if (const sd::EntityTemplate* gunner = sd::TemplateRegistry::find(poolTemplateName(PoolType::emeny))) {
        for (PoolType kind : {PoolType::flashEnemy, PoolType::RotateBatteryEnemy, PoolType::RayLineEnemy,
                              PoolType::SanDanEnemy, PoolType::Emeny2}) {
            const char* name = poolTemplateName(kind);
            if (sd::TemplateRegistry::find(name)) continue;
            sd::TemplateRegistry::add(name, [gunner](sd::Scene& s) -> sd::Entity& { return gunner->instantiate(s); });
        }
    }
    for (int i = 0; i < kPoolTypeCount; ++i) {
        const auto type = static_cast<PoolType>(i);
        const char* name = poolTemplateName(type);
        if (sd::TemplateRegistry::find(name)) continue;
        sd::TemplateRegistry::add(name, [type](sd::Scene& s) -> sd::Entity& {
            sd::Entity& e = s.createEntity(poolTypeName(type));
            e.addComponent<sd::SpriteRenderer>(sd::Sprite::load("placeholder/placeholder.svg"));
            return e;
        });
    }
}

}  // namespace content
