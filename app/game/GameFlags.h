#pragma once
// The executable's command line: every flag is one line in GameFlags::add, with its value in
// a field of GameFlags; toAppConfig turns them into the application's settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"

namespace CLI {
class App;
}

namespace sd::game {

struct GameFlags {
    bool headless = false;
    double seconds = 0.0;
    long frames = 0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string config;
    std::vector<std::string> screenshots;
    std::vector<double> at;
    std::string window;
    bool fullscreen = false;
    bool noVsync = false;
    bool software = false;
    bool stats = false;
    bool bot = false;
    std::string record;
    std::string replay;
    std::string summary;
    /// The --scene help text (empty: the game's).
    std::string sceneHelp;
    std::string scene;

    /// Declares every flag on the parser.
    void add(CLI::App& cli);
    /// The application settings from the flags and the --config file (flags win).
    /// Throws std::runtime_error with a message for the user.
    AppConfig toAppConfig() const;
};

}  // namespace sd::game
