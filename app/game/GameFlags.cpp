/*
 * Turns the game's command line into application settings in two steps. First add ties each flag
 * to a field of GameFlags, which the parser fills; then toAppConfig builds an AppConfig from its
 * defaults, the --config file and the flags, in that order, so a later source overrides an earlier
 * one. Bad values in the file or in --window surface as std::runtime_error with text for the user.
 * Fields that toAppConfig does not read, such as seed, scene and replay, are left for the caller
 * to act on.
 */
#include "app/game/GameFlags.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <stdexcept>

#include "engine/app/ScreenshotPlan.h"

namespace sd::game {
namespace {

// The whole text must match, so "1280x720" gives 1280 and 720 while "1280x720px" is refused. Five
// digits at most keep std::stoi from overflowing; "99999x720" matches the pattern but fails the
// range test. By then w and h are already overwritten, so a caller must not use them after false.
bool parseWindow(const std::string& text, int& w, int& h) {
    static const std::regex re(R"((\d{2,5})[xX](\d{2,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Settings from a JSON file: {"window": "1280x720", "fullscreen": false, "vsync": true,
// "font": "/path/font.ttc", "fontFace": 0, "rasterScale": 1.0}. Unknown keys are left for
// other modules.
void applyConfigFile(const std::string& file, AppConfig& c) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot open the config file");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw std::runtime_error(file + ": expected a JSON object");
    // Produces messages such as "game.json: vsync: expected true or false". Each condition tests
    // the JSON type first, so get is not called on a value of the wrong type.
    auto need = [&](const char* key, bool ok, const char* what) {
        if (!ok) throw std::runtime_error(file + ": " + key + ": expected " + what);
    };
    // A key that is absent leaves its field as it was. A throw part way leaves c half changed,
    // which is harmless because toAppConfig gives up its copy.
    if (j.contains("window")) {
        need("window",
             j["window"].is_string() &&
                 parseWindow(j["window"].get<std::string>(), c.width, c.height),
             "\"WxH\" such as \"1280x720\"");
    }
    if (j.contains("fullscreen")) {
        need("fullscreen", j["fullscreen"].is_boolean(), "true or false");
        c.fullscreen = j["fullscreen"].get<bool>();
    }
    if (j.contains("vsync")) {
        need("vsync", j["vsync"].is_boolean(), "true or false");
        c.vsync = j["vsync"].get<bool>();
    }
    if (j.contains("font")) {
        need("font", j["font"].is_string(), "a font file path");
        c.fontPath = j["font"].get<std::string>();
    }
    if (j.contains("fontFace")) {
        need("fontFace", j["fontFace"].is_number_integer() && j["fontFace"].get<int>() >= 0,
             "a face index (0 or more)");
        c.fontFace = j["fontFace"].get<int>();
    }
    if (j.contains("rasterScale")) {
        // Whole numbers pass as well as fractions; 0 and negative values do not.
        need("rasterScale", j["rasterScale"].is_number() && j["rasterScale"].get<double>() > 0,
             "a positive number");
        c.rasterScale = j["rasterScale"].get<float>();
    }
}

}  // namespace

void GameFlags::add(CLI::App& cli) {
    cli.add_flag(
        "--headless", headless,
        "Run without a window, as fast as possible (until --seconds/--frames, else the last "
        "screenshot, else 10 s)");
    // The check refuses 0, so a field still at its initial 0 means the option was not given; the
    // same holds for --frames.
    cli.add_option("--seconds", seconds, "Simulated seconds to run, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", frames, "Simulated frames (1/60 s) to run, then quit")
        ->check(CLI::PositiveNumber);
    // The optional field tells --seed 0 apart from no seed at all.
    cli.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the save files (default: the user's data folder)");
    cli.add_option("--config", config,
                   "JSON settings file (window, fullscreen, vsync, font, fontFace, rasterScale)")
        ->check(CLI::ExistingFile);
    cli.add_option(
        "--screenshot", screenshots,
        "Write a PNG of a frame (repeatable; pairs with --at in order; {n} numbers the shots)");
    cli.add_option("--at", at,
                   "Simulated seconds of the matching --screenshot (default: the last frame)");
    cli.add_option("--window", window, "Window size in pixels, WxH (default 1280x720)");
    cli.add_flag("--fullscreen", fullscreen, "Full screen at the desktop's size");
    cli.add_flag("--no-vsync", noVsync,
                 "Do not wait for the display's refresh (frame-rate measurements)");
    cli.add_flag("--software", software, "Use SDL's software renderer in the window");
    cli.add_flag("--bot", bot, "The pilot bot flies every run (through the same inputs a player has)");
    // Kept so that --replay can exclude it: one session cannot both record and replay.
    auto* rec = cli.add_option(
        "--record", record,
        "Record the session into a replay file: the seed, this build's id, the profile it "
        "starts from, every frame's input (stick, keys, taps, text), the rewarded-video events "
        "and a state hash every second");
    cli.add_option("--replay", replay,
                   "Play a replay file back (in a window, or with --headless) from a copy of its "
                   "profile, offline; stops with a message at the first second whose state "
                   "differs. Exit status 0 identical, 3 differs, 4 another build recorded it")
        ->check(CLI::ExistingFile)
        ->excludes(rec);
    cli.add_option("--summary", summary,
                   "At the end, write a JSON summary of the session: sectors reached, kills, "
                   "coins, buffs picked, deaths, frames, the final state hash");
    cli.add_flag("--stats", stats,
                 "At the end, print the time to the first frame, frames drawn per second and "
                 "peak memory (bench/ reads them)");
    // sceneHelp is read now, not when help is printed, so a program with its own text must set it
    // before calling add.
    cli.add_option("--scene", scene,
                   sceneHelp.empty()
                       ? "First scene to open (default: the home scene; \"SampleScene\" starts "
                         "a run). The engine samples are in sectordrift-samples"
                       : sceneHelp);
}

AppConfig GameFlags::toAppConfig() const {
    AppConfig c;
    if (!config.empty()) applyConfigFile(config, c);
    c.mode = headless ? AppConfig::Mode::Headless : AppConfig::Mode::Window;
    c.seconds = seconds;
    c.frames = frames;
    // Without --window the size from the file or the defaults stays.
    if (!window.empty() && !parseWindow(window, c.width, c.height))
        throw std::runtime_error("--window: expected WxH such as 1280x720 (64..16384), got \"" +
                                 window + "\"");
    // A false flag only means it was not given; assigning it outright would undo "fullscreen":
    // true from the file. So the command line can turn full screen on and vsync off, but not the
    // other way round.
    if (fullscreen) c.fullscreen = true;
    if (noVsync) c.vsync = false;
    c.softwareRenderer = software;
    c.printStats = stats;
    c.dataDir = dataDir;
    try {
        // The exception is rethrown as the std::runtime_error that callers are promised.
        c.screenshots = ScreenshotPlan::pair(screenshots, at);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
    return c;
}

}  // namespace sd::game
