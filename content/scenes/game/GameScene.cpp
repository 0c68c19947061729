#include "content/scenes/game/GameScene.h"

#include "content/DataFiles.h"
#include "content/GameLayers.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/templates/Templates.h"
#include "engine/core/Random.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/flow/DailySector.h"
#include "game/flow/PoolManger.h"

namespace content {

void GameSceneRefs::addPool(PoolGroup group, PoolType type, const sd::EntityTemplate& tpl, int size) {
    addPool(group, tpl, size);
    pools->poolDictionarys.push_back(PoolDictionary{type, &tpl});
}

void GameSceneRefs::addPool(PoolGroup group, const sd::EntityTemplate& tpl, int size) {
    std::vector<Pool>* g = nullptr;
    switch (group) {
        case PoolGroup::bullet: g = &pools->bulletPool; break;
        case PoolGroup::resou: g = &pools->resouPool; break;
        case PoolGroup::patch: g = &pools->patchPool; break;
        case PoolGroup::emeny: g = &pools->emenyPool; break;
        case PoolGroup::effect: g = &pools->effectPool; break;
    }
    for (const Pool& p : *g)
        if (p.template_ == &tpl) return;  // one pool per template
    g->push_back(Pool(&tpl, size));
}

bool GameSceneRefs::hasPool(PoolType type) const {
    for (const auto& d : pools->poolDictionarys)
        if (d.poolType == type) return true;
    return false;
}

void buildGameScene(sd::Scene& scene) {
    // The daily sector is the same for every pilot that day: its draws start from the date's
    // seed before anything of the run is made.
    if (DailySector::armed()) sd::Random::seed(DailySector::seed());
    defineGameLayers();  // project settings a test may have reset
    GameSceneRefs refs;
    refs.scene = &scene;
    buildRunSection(refs);
    buildShipSection(refs);
    buildFieldSection(refs);
    buildHudSection(refs);
    buildStarBackdrop(refs);
    buildGlyphTexts(refs);
    sd::Entity* glitch = buildScreenEffects(refs);
    buildOpening(refs, glitch);
    buildExplorationSection(refs);
    buildRemainingPools(refs);
    buildRemainingManagers(refs);
    reportUnknownDataKeys();  // every data file of the run has been read by now
}

void buildRemainingPools(GameSceneRefs& refs) {
    // A pool for every declared kind (PoolKinds), of its group and size, in the order the kinds
    // were declared.
    for (const PoolKind& k : PoolKinds::all()) {
        if (refs.hasPool(k.type)) continue;
        refs.addPool(k.group, k.type, sd::TemplateRegistry::get(poolTemplateName(k.type)), k.size);
    }
}

}  // namespace content
