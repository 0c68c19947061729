/*
 * Brings process-wide engine and profile state to one known starting point, then reduces the
 * figures of several runs to a median and range. The reset unloads the scenes still present first
 * and has to run before the bench loads its own. printSpread takes its numbers from spread.
 */
#include "bench/support/FreshGame.h"

#include <algorithm>
#include <cstdio>

#include "content/GameContent.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

namespace bench {

void startFreshGame(const std::filesystem::path& profileDir, std::uint64_t seed) {
    sd::SceneManager::unloadAll();
    sd::Time::reset();
    sd::Random::seed(seed);
    sd::Input::reset();
    sd::Clock::install(
        std::make_shared<sd::FixedClock>(sd::LocalDateTime{2026, 12, 22, 20, 0, 0, 2}));
    // Everything under profileDir is deleted, so callers must pass a scratch folder, not a real
    // profile.
    std::filesystem::remove_all(profileDir);
    std::filesystem::create_directories(profileDir);
    sd::DataFolder::setPath(profileDir);
    PlayerData::resetShared();
    GameData::resetShared();
    GameSet::resetShared();
    PlayerPrefs::resetShared();
    CountData::resetShared();
    AwakeBoxItemManger::Instance().boxItems.clear();
    content::registerGameContent();
    // Saved only after the data folder is switched and the shared profile objects are reset.
    GameData g;
    g.normalSkin = true;
    g.isEndHelp = true;
    SaveSystem::Instance().Save_Game_Data(g);
}

std::unique_ptr<sd::Renderer> headlessScreen(int width, int height) {
    sd::Screen::setSize(width, height);
    sd::SpriteLibrary::setRasterScale(sd::SpriteLibrary::rasterScaleForScreen(height));
    return sd::createNullRenderer(width, height);
}

Spread spread(std::vector<double> v) {
    // The code below needs at least one value, so an empty set reports zeros.
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count averages the two middle values: 1, 2, 3, 4 gives 2.5, while 1, 3, 5 gives v[1]
    // = 3.
    const double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {med, v.front(), v.back()};
}

void printSpread(const char* label, int width, const char* unit, const std::vector<double>& values,
                 int decimals) {
    const Spread s = spread(values);
    std::printf("  %-*s %9.*f %s  [%.*f .. %.*f]\n", width, label, decimals, s.median, unit,
                decimals, s.lo, decimals, s.hi);
}

}  // namespace bench
