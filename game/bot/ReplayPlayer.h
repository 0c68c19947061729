#pragma once
// Plays a replay file back: every frame's live input is replaced by the recorded input of that
// frame, and the state hash is compared with the recorded one every second. At the first
// hash (or rewarded-video event) that differs it says where, and asks the application to stop.
//
//   ReplayFile file = ReplayFile::read(path);            // throws on a bad file
//   if (auto why = ReplayPlayer::refusal(file)) ...      // another build: say so, don't play
//   ReplayPlayer player(path, std::move(file));
//   config.frames = player.framesToRun();
//   config.afterLastFrame = [&] { player.finish(); };
//   ... run ...
//   player.outcome(), player.message()
//
// The caller sets up what the header says (seed, window size, clock, profile files); see the
// game executable.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Subscription.h"
#include "game/bot/ReplayFile.h"

class ReplayPlayer {
public:
    enum class Outcome {
        Playing,   // not finished yet
        Same,      // every hash and the final one agreed
        Differs,   // a hash or a video event differed (message() says where)
        Stopped,   // the session ended before the recording did (a closed window)
    };

    ReplayPlayer(std::string path, ReplayFile file);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Why this build will not play the file (recorded by another build), or nothing.
    static std::optional<std::string> refusal(const ReplayFile& file, const std::string& path);

    /// Frames the recording ran (up to its last line when it was cut off).
    long framesToRun() const;
    /// The final comparison; call after the last frame, while its scene is still loaded.
    void finish();

    Outcome outcome() const { return outcome_; }
    /// One line for the player: what agreed, or where it parted.
    const std::string& message() const { return message_; }
    const ReplayFile& file() const { return file_; }

    /// Seconds a frame of a recorded or replayed session waits for requests still out.
    static constexpr double kNetworkWait = 30.0;

private:
    void onFrame(std::vector<sd::InputEvent>& events);
    void differs(std::string what);

    std::string path_;
    ReplayFile file_;
    long frames_ = 0;  // frames begun
    std::size_t nextVideo_ = 0;
    Outcome outcome_ = Outcome::Playing;
    std::string message_;
    sd::Subscription video_;
};
