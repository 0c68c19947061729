#pragma once
// Writes a replay file while the session plays (see ReplayFile.h for the format): the header at
// the first frame, then every simulated frame's input as it is applied, a state hash every second, the
// rewarded-video events, and at the end the frame count and the final hash. Lines are flushed
// every second, so a session that crashes leaves a file that plays up to its last second.
//
//   ReplayFile header;  // build, seed, scene, window, clock, bot, saves
//   ReplayRecorder rec("run.replay", std::move(header));
//   config.afterLastFrame = [&] { rec.finish(); };
//
// It watches input through Input::setFrameHook and changes nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Subscription.h"
#include "game/bot/ReplayFile.h"

class ReplayRecorder {
public:
    /// Opens `path`; the header goes in at the first frame, with the screen's size then.
    /// Throws std::runtime_error naming the file.
    ReplayRecorder(std::string path, const ReplayFile& header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The end line: frames run and the state after the last one (call while its scene is
    /// still loaded). Later calls do nothing.
    void finish();
    long frames() const { return frames_; }

    /// The profile files of a data folder (every plain file but unfinished temporary ones),
    /// by name, for the header.
    static std::vector<std::pair<std::string, std::string>> snapshotSaves(
        const std::filesystem::path& folder);

    /// Seconds a frame of a recorded or replayed session waits for requests still out.
    static constexpr double kNetworkWait = 30.0;

private:
    void onFrame(std::vector<sd::InputEvent>& events);

    std::string path_;
    ReplayFile header_;
    std::ofstream out_;
    long frames_ = 0;  // frames begun
    bool finished_ = false;
    sd::Subscription video_;
};
