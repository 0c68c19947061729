#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/upgrades/BuffSystem.h"
#include "game/upgrades/KillSystemManger.h"
#include "game/waves/EnemyManger.h"

namespace content {

namespace {
template <class T>
void ensure(GameSceneRefs& refs, const char* name) {
    if (refs.scene->findComponent<T>(true)) return;
    refs.scene->createEntity(name, refs.managers).addComponent<T>();
}
}  // namespace

// The buffs, the kill streak and the tutorial's enemy counter are called by the ship; a
// section that builds one of them for real makes it first, otherwise the first version is
// placed here.
void buildRemainingManagers(GameSceneRefs& refs) {
    ensure<BuffSystem>(refs, "BuffSystem");
    ensure<KillSystemManger>(refs, "KillSystemManger");
    ensure<EnemyManger>(refs, "EnemyManger");
}

}  // namespace content
