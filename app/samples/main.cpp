// sectordrift-samples: the engine's sample scenes (keys 1-9 switch between them), with the
// game's flags. Not part of the shipped game.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "app/game/GameFlags.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "samples/SampleRegistry.h"

int main(int argc, char** argv) {
    // Taken before parsing and registration, so that the start time handed to the application
    // covers them too.
    const auto startedAt = std::chrono::steady_clock::now();
    CLI::App cli{"Sector Drift engine samples: small scenes that try the engine's features",
                 "sectordrift-samples"};
    sd::game::GameFlags flags;
    flags.sceneHelp = "First sample to open (default: \"sample\", the sample switcher)";
    flags.add(cli);
    CLI11_PARSE(cli, argc, argv);

    // Has to come before the hasScene test below, which even the default scene "sample" must pass.
    sd::samples::registerEngineSamples();
    sd::SettingsSources sources;
    sources.configFile = flags.config;
    sources.dataDir = flags.dataDir;
    // Status 2 stands for settings that cannot be used or an unknown scene; exceptions caught
    // below, such as a malformed --window, give 1.
    if (auto st = sd::Settings::configure(sources); !st) {
        std::fprintf(stderr, "sectordrift-samples: %s\n", st.error().c_str());
        return 2;
    }
    try {
        sd::AppConfig config = flags.toAppConfig();
        config.startedAt = startedAt;
        config.title = "Sector Drift samples";
        // A font named in the --config file wins. Otherwise path and face are taken together,
        // since a face index means something only within its own font file; if no font is found,
        // the path stays empty.
        if (config.fontPath.empty()) {
            if (auto font = sd::Settings::current().resolveFont()) {
                config.fontPath = font->path;
                config.fontFace = font->face;
            }
        }
        config.scene = flags.scene.empty() ? "sample" : flags.scene;
        if (!sd::SceneManager::hasScene(config.scene)) {
            std::string names;
            for (const auto& n : sd::SceneManager::sceneNames()) names += "\n  " + n;
            std::fprintf(stderr, "sectordrift-samples: unknown scene \"%s\"; the samples:%s\n",
                         config.scene.c_str(), names.c_str());
            return 2;
        }
        // An explicit seed, 0 included, makes the random sequence repeatable; without one the
        // clock's tick count is used.
        const std::uint64_t seed =
            flags.seed ? *flags.seed
                       : static_cast<std::uint64_t>(
                             std::chrono::system_clock::now().time_since_epoch().count());
        sd::Random::seed(seed);
        sd::Audio::start(sd::AudioOptions::fromSettings(sd::Settings::current()));
        int rc = 0;
        {
            // The block destroys the application before the HTTP client and the audio are shut
            // down; without it the destructor would run after them, at the return. config is moved
            // from here and must not be used again.
            sd::Application app(std::move(config));
            rc = app.run();
        }
        sd::HttpClient::shutdown();
        sd::Audio::shutdown();
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sectordrift-samples: %s\n", e.what());
        return 1;
    }
}
