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
