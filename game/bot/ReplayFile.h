#pragma once
// A replay file: what it takes to play a session again exactly. Text, one JSON value a line,
// so a recording that was cut off (a crash, a killed process) still plays up to where it ends:
//
//   {"replay":"Sector Drift","version":1,"build":"…","source":"…","seed":"7031",
//    "scene":"新主界面","window":"1280x720","clock":"2026-12-26 14:00:00","bot":false,
//    "saves":{"SaveData_GameData.dat":"…"}}                the header
//   {"f":5,"in":[{"t":"stick","x":0.5,"y":-1.0}]}        input applied at the start of frame 5
//                                                         ("bot":true on the pilot bot's)
//   {"f":60,"hash":"…"}                                   the state after 60 frames (1 s)
//   {"f":930,"video":"reward","placement":"…"}            a rewarded-video event in frame 930
//   {"end":3600,"hash":"…"}                               frames run, the final state
//
// The saves are the profile files as they were on disk when the recording began (their bytes
// in Base64, still enciphered), so the replay starts from the same profile without touching the player's.
// The leaderboard's answers are not in the file: a recording and its replay both wait for each
// answer before the next frame (so it arrives at the same frame), and a replay plays offline,
// so a session recorded against a live board replays the same only where its answers did not
// matter (record offline, SD_BOARD_URL=http://127.0.0.1:9, for an exact replay of a new
// pilot's registration).
// Frame numbers count simulated frames from 1; input of frame f is applied when frame f
// begins, a hash at f is taken after f frames.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

struct ReplayVideoEvent {
    long frame = 0;
    std::string type;  // RewardedVideoEvent::name: "reward", "closed", ...
    std::string placement;
    bool operator==(const ReplayVideoEvent&) const = default;
};

class ReplayFile {
public:
    static constexpr int kVersion = 1;

    // --- the header
    std::string build;   // BuildId::id() of the recording build
    std::string source;  // BuildId::source() of it
    std::uint64_t seed = 0;
    std::string scene;
    int width = 1280;
    int height = 720;
    std::string clock;  // "yyyy-MM-dd HH:mm:ss", the local time the session began
    bool bot = false;
    std::vector<std::pair<std::string, std::string>> saves;  // file name, bytes

    // --- the body
    std::map<long, std::vector<sd::InputEvent>> input;  // frame -> its events
    std::map<long, std::string> hashes;                 // frame -> StateHash::hex
    std::vector<ReplayVideoEvent> video;
    long endFrame = -1;  // -1: the recording was cut off
    std::string endHash;

    /// Reads a whole file. Throws std::runtime_error naming the file, the line and the key.
    static ReplayFile read(const std::string& path);

    // --- writing, a line at a time (ReplayRecorder)
    std::string headerLine() const;
    static std::string inputLine(long frame, const std::vector<sd::InputEvent>& events);
    static std::string hashLine(long frame, const std::string& hash);
    static std::string videoLine(const ReplayVideoEvent& e);
    static std::string endLine(long frame, const std::string& hash);
};
