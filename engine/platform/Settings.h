#pragma once
// Build and player settings. Values come, later ones winning, from:
//   1. the defaults compiled in (below),
//   2. a JSON settings file: the --config file, or <data folder>/settings.json if present,
//   3. environment variables SD_<KEY in capitals> (SD_BOARD_URL, SD_SAVE_KEY, ...),
//   4. command-line overrides --set key=value.
// The app reads them once at start-up (Settings::configure) and code reads
// Settings::current(). Keys in the file that are not known are logged as warnings naming the
// file and the key; a value of the wrong type is an error naming them.
//
// Keys and defaults:
//   board_url            "http://127.0.0.1:47600"   leaderboard server base address
//   save_key             "sd7Qm2VxK9pL4tRw8ZcN3bHf6JyT1eUa"
//                        the save cipher key (exactly 32 ASCII characters). Every existing
//                        save file was written with this default: changing it makes them
//                        unreadable.
//   ad_app_id            "a62b013be01931"           rewarded-video application id (placeholder)
//   ad_app_key           "c3d0d2a9a9d451b07e62b509659f7c97"   application key (placeholder)
//   ad_placement_home    "b62b01a36e4572"           home screen sign-in video
//   ad_placement_skin    "b62b01a36e4573"           ship-skin unlock video
//   ad_placement_revive  "b62b01a36e4574"           game-over revival video
//   ad_placement_menu    "b62b01a36e4575"           the second placement id (pause menu, old home)
//   chat_group_url       "https://example.com/sectordrift/chat-group"   players' chat group link
//   chat_group_number    "000000000"                the group's number shown in the pop-up
//   font_path            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"   CJK font file
//   font_face            0                          face index in that file
//   master_volume        1.0                        0..1
//   music_volume         1.0                        0..1
//   effects_volume       1.0                        0..1
//   show_fps             0                          1: the run shows a frame-rate readout
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Result.h"

namespace sd {

/// Where settings come from besides the defaults (filled from the command line by the app).
struct SettingsSources {
    /// --config: this file must exist. Empty: <data folder>/settings.json when present.
    std::string configFile;
    /// --data-dir: the data folder to use (DataFolder::setPath); empty keeps the default.
    std::string dataDir;
    /// --set key=value, applied last, in order.
    std::vector<std::pair<std::string, std::string>> overrides;
    /// Read SD_<KEY> environment variables.
    bool useEnvironment = true;

    /// Takes --config F, --data-dir D and --set k=v (also as --config=F ...) out of `args`,
    /// leaving the other arguments in place. A flag without its value is an error.
    static Result<SettingsSources> fromArgs(std::vector<std::string>& args);
};

/// A font file and the face to use in it.
struct FontChoice {
    std::string path;
    int face = 0;
};

struct Settings {
    std::string boardUrl = "http://127.0.0.1:47600";
    std::string saveKey = "sd7Qm2VxK9pL4tRw8ZcN3bHf6JyT1eUa";
    std::string adAppId = "a62b013be01931";
    std::string adAppKey = "c3d0d2a9a9d451b07e62b509659f7c97";
    std::string adPlacementHome = "b62b01a36e4572";
    std::string adPlacementSkin = "b62b01a36e4573";
    std::string adPlacementRevive = "b62b01a36e4574";
    std::string adPlacementMenu = "b62b01a36e4575";
    std::string chatGroupUrl = "https://example.com/sectordrift/chat-group";
    std::string chatGroupNumber = "000000000";
    std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    int fontFace = 0;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    int showFps = 0;

    /// Defaults, then the file, the environment and the overrides. Errors name the file (or
    /// "environment SD_X", "--set") and the key.
    static Result<Settings> load(const SettingsSources& sources);
    /// Applies the data folder of `sources`, loads, and installs the result.
    static Status configure(const SettingsSources& sources);

    /// The installed settings (the defaults until configure or install).
    static const Settings& current();
    static void install(Settings settings);

    /// Every key, in the order above.
    static std::vector<std::string> keys();
    /// The settings as a JSON object text (for a settings file or a support dump).
    std::string toJsonText() const;

    /// font_path/font_face when that file exists, else the first fallback that exists:
    /// WenQuanYi Micro Hei (face 0), then Noto Sans CJK (the Simplified Chinese face, index 2).
    /// A failure lists what was tried.
    Result<FontChoice> resolveFont() const;
};

}  // namespace sd
