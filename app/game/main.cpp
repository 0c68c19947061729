// sectordrift: the game. Parses the flags, registers the scenes and runs the application.
#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/game/GameFlags.h"
#include "content/GameContent.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BuildId.h"
#include "game/bot/PilotBot.h"
#include "game/bot/ReplayClock.h"
#include "game/bot/ReplayPlayer.h"
#include "game/bot/ReplayRecorder.h"
#include "game/bot/RunSummary.h"
#include "game/bot/StateHash.h"
#include "game/leaderboard/HttpUtils.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.h"
#endif

namespace {

// Where the engine's sample scenes went (they are not part of the shipped game).
constexpr const char* kSamplesNote = "the engine samples are in sectordrift-samples";

// Exit statuses of a replay (0: identical; 1 and 2 as for any run).
[[maybe_unused]] constexpr int kReplayDiffers = 3;  // not in the browser build, which has no replays
constexpr int kReplayOtherBuild = 4;

// A replay plays from a copy of its recorded profile in a folder of its own, removed at the
// end, so the player's own saves never see a replayed run.
struct ReplayFolder {
    std::filesystem::path path;
    explicit ReplayFolder(const ReplayFile& file) {
        std::string t =
            (std::filesystem::temp_directory_path() / "sectordrift-replay-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("cannot make a folder for its profile");
        path = t;
        for (const auto& [name, bytes] : file.saves)
            if (auto st = sd::DataFolder::writeFileAtomic(path / name, bytes); !st)
                throw std::runtime_error(st.error());
    }
    ~ReplayFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Reads and checks --replay and makes the flags say what its header says: the seed, the screen,
// the first scene, the bot (hands off: its input is in the file). Returns an exit status when
// the file cannot be played, else nothing.
std::optional<int> prepareReplay(sd::game::GameFlags& flags, std::optional<ReplayFile>& file) {
    try {
        file = ReplayFile::read(flags.replay);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sectordrift: %s\n", e.what());
        return 2;
    }
    if (auto why = ReplayPlayer::refusal(*file, flags.replay)) {
        std::fprintf(stderr, "sectordrift: %s\n", why->c_str());
        return kReplayOtherBuild;
    }
    if (flags.seed || !flags.window.empty() || flags.fullscreen || !flags.scene.empty() ||
        flags.bot) {
        std::fprintf(stderr,
                     "sectordrift: --replay takes the seed, the window size, the first scene and "
                     "the bot from the file; leave out --seed, --window, --fullscreen, --scene "
                     "and --bot\n");
        return 2;
    }
    sd::LocalDateTime started;
    if (!ReplayClock::parse(file->clock, started)) {
        std::fprintf(stderr, "sectordrift: %s: line 1: clock: expected yyyy-MM-dd HH:mm:ss\n",
                     flags.replay.c_str());
        return 2;
    }
    sd::Clock::install(std::make_shared<ReplayClock>(started));
    flags.seed = file->seed;
    flags.window = std::to_string(file->width) + "x" + std::to_string(file->height);
    flags.scene = file->scene;
    PilotBot::flyEveryRun = file->bot;
    PilotBot::handsOff = true;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const auto startedAt = std::chrono::steady_clock::now();
    CLI::App cli{"Sector Drift: a 2D space shooter", "sectordrift"};
    sd::game::GameFlags flags;
    flags.add(cli);
    CLI11_PARSE(cli, argc, argv);

    // Rasterised art and synthesised tones are kept beside the saves, so the second start skips
    // the rasteriser and the synthesiser (a replay's saves are elsewhere; its caches are not).
    // Set before the content registers: its templates load art.
    const std::filesystem::path artHome =
        flags.dataDir.empty() ? sd::DataFolder::defaultPath() : std::filesystem::path(flags.dataDir);
    sd::SpriteLibrary::setDiskCache(artHome / "cache" / "raster");
    sd::Synth::setDiskCache(artHome / "cache" / "sound");

    content::registerGameContent();
    PilotBot::flyEveryRun = flags.bot;

    std::optional<ReplayFile> replayFile;
    std::unique_ptr<ReplayFolder> replayFolder;
    if (!flags.replay.empty())
        if (auto rc = prepareReplay(flags, replayFile)) return *rc;

    // Settings: compiled-in defaults, the --config file, SD_* environment variables.
    sd::SettingsSources sources;
    sources.configFile = flags.config;
    sources.dataDir = flags.dataDir;
    if (replayFile) {
        try {
            replayFolder = std::make_unique<ReplayFolder>(*replayFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sectordrift: the replay's profile: %s\n", e.what());
            return 1;
        }
        sources.dataDir = replayFolder->path.string();
        // Offline: a replayed run never reaches the leaderboard (nothing listens on port 9).
        sources.overrides.emplace_back("board_url", "http://127.0.0.1:9");
    }
    if (auto st = sd::Settings::configure(sources); !st) {
        std::fprintf(stderr, "sectordrift: %s\n", st.error().c_str());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the data folder lives in IndexedDB (mounted by the page, tools/web/pre.js);
    // every save is flushed there.
    sd::BrowserStorage::install();
#endif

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

        // Recording: the clock runs on with simulated time from now, so the replay sees the
        // same dates and times at the same frames.
        std::unique_ptr<ReplayRecorder> recorder;
        if (!flags.record.empty()) {
            const sd::LocalDateTime now = sd::Clock::now();
            sd::Clock::install(std::make_shared<ReplayClock>(now));
            ReplayFile header;
            header.build = BuildId::id();
            header.source = BuildId::source();
            header.seed = seed;
            header.scene = config.scene;
            header.clock = now.toString();
            header.bot = flags.bot;
            header.saves = ReplayRecorder::snapshotSaves(sd::DataFolder::path());
            recorder = std::make_unique<ReplayRecorder>(flags.record, header);
        }
        std::unique_ptr<ReplayPlayer> player;
        if (replayFile) {
            player = std::make_unique<ReplayPlayer>(flags.replay, std::move(*replayFile));
            config.frames = player->framesToRun();
            config.seconds = 0;
        }
        std::unique_ptr<RunSummary> summary;
        if (!flags.summary.empty()) summary = std::make_unique<RunSummary>();
        std::string summaryError;
        config.afterLastFrame = [&] {
            if (recorder) recorder->finish();
            if (player) player->finish();
            if (summary) {
                const auto* app = sd::Application::current();
                summary->write(flags.summary, seed, app ? app->simulatedFrames() : 0,
                               StateHash::hex(StateHash::of(sd::SceneManager::active())),
                               summaryError);
            }
        };

        sd::Audio::start(sd::AudioOptions::fromSettings(sd::Settings::current()));
        // The player's own volumes on top of the settings file's, before the first sound.
        SaveSystem::Instance().Load_Player_Prefs();
        PlayerPrefs::Instance().applyAudio();
#ifdef __EMSCRIPTEN__
        // The browser drives the loop once run() has returned; the game lives with the page.
        // Nothing of this stack frame may be used by then (the page records no replays).
        config.afterLastFrame = {};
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
        if (!summaryError.empty()) {
            std::fprintf(stderr, "sectordrift: %s\n", summaryError.c_str());
            if (rc == 0) rc = 1;
        }
        if (player) {
            const bool same = player->outcome() == ReplayPlayer::Outcome::Same;
            std::fprintf(same ? stdout : stderr, "sectordrift: %s\n", player->message().c_str());
            if (player->outcome() == ReplayPlayer::Outcome::Differs) return kReplayDiffers;
            if (!same && rc == 0) rc = 1;
        }
        return rc;
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sectordrift: %s\n", e.what());
        return 1;
    }
}
