// sectordrift: the game. Parses the flags, registers the scenes and runs the application.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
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
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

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
        // The player's own volumes on top of the settings file's, before the first sound.
        SaveSystem::Instance().Load_Player_Prefs();
        PlayerPrefs::Instance().applyAudio();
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sectordrift: %s\n", e.what());
        return 1;
    }
}
