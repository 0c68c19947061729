// sectordrift: the game. Parses the flags, registers the scenes and runs the application.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/game/GameFlags.h"
#include "content/GameContent.h"
#include "game/bot/PilotBot.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/audio/Audio.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/leaderboard/HttpUtils.h"
#include "game/leaderboard/ScoreUpload.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.h"
#endif

namespace {

// Where the engine's sample scenes went (they are not part of the shipped game).
constexpr const char* kSamplesNote = "the engine samples are in sectordrift-samples";

}  // namespace

int main(int argc, char** argv) {
    const auto startedAt = std::chrono::steady_clock::now();
    CLI::App cli{"Sector Drift: a 2D space shooter", "sectordrift"};
    sd::game::GameFlags flags;
    flags.add(cli);
    CLI11_PARSE(cli, argc, argv);

    content::registerGameContent();
    PilotBot::flyEveryRun = flags.bot;

    // Settings: compiled-in defaults, the --config file, SD_* environment variables.
    sd::SettingsSources sources;
    sources.configFile = flags.config;
    sources.dataDir = flags.dataDir;
    if (auto st = sd::Settings::configure(sources); !st) {
        std::fprintf(stderr, "sectordrift: %s\n", st.error().c_str());
        return 2;
    }

#ifdef __EMSCRIPTEN__
    // In a browser the data folder lives in IndexedDB (mounted by the page, tools/web/pre.js);
    // every save is flushed there.
    sd::BrowserStorage::install();
#endif
    // Rasterised art is kept beside the saves, so the second start skips the rasteriser.
    sd::SpriteLibrary::setDiskCache(sd::DataFolder::path() / "cache" / "raster");

    try {
        sd::AppConfig config = flags.toAppConfig();
        config.startedAt = startedAt;
        if (config.fontPath.empty()) {
            if (auto font = sd::Settings::current().resolveFont()) {
                config.fontPath = font->path;
                config.fontFace = font->face;
            }
        }
        config.scene = flags.scene.empty() ? std::string("新主界面") : flags.scene;
        if (!sd::SceneManager::hasScene(config.scene)) {
            std::string names;
            for (const auto& n : sd::SceneManager::sceneNames()) names += "\n  " + n;
            std::fprintf(stderr,
                         "sectordrift: unknown scene \"%s\"; registered scenes:%s\n(%s)\n",
                         config.scene.c_str(), names.c_str(), kSamplesNote);
            return 2;
        }
        const std::uint64_t seed =
            flags.seed ? *flags.seed
                       : static_cast<std::uint64_t>(
                             std::chrono::system_clock::now().time_since_epoch().count());
        sd::Random::seed(seed);
        sd::Log::write("随机种子：", seed);

        sd::Audio::start(sd::AudioOptions::fromSettings(sd::Settings::current()));
#ifdef __EMSCRIPTEN__
        // The browser drives the loop once run() has returned; the game lives with the page.
        static std::unique_ptr<sd::Application> page;
        page = std::make_unique<sd::Application>(std::move(config));
        return page->run();
#else
        int rc = 0;
        {
            sd::Application app(std::move(config));
            rc = app.run();
        }
        // A score upload still out finishes (or times out) before the process ends under it.
        ScoreUpload::waitIdle(HttpUtils::kUploadTimeout * 2 + 1);
        sd::HttpClient::shutdown();
        sd::Audio::shutdown();
        return rc;
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sectordrift: %s\n", e.what());
        return 1;
    }
}
