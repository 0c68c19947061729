/*
 * Feeds a session its recorded input and checks that it behaves as the recording did. The
 * constructor hooks the start of each frame and listens for rewarded-video events; from then on
 * onFrame compares the state left by the frames already run, counts the new frame and swaps in its
 * events, while the listener matches videos one by one in file order. The first difference settles
 * the outcome, and the checks after it are skipped. finish has to follow the last frame, since a
 * clean replay gets its verdict only there.
 */
#include "game/bot/ReplayPlayer.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BuildId.h"
#include "game/bot/StateHash.h"

namespace {

// Whole seconds, rounded down: frame 930 gives "second 15", and frames 1 to 59 give "second 0".
std::string at(long frame) {
    // Frames of 1/60 s: frame 60 ends second 1.
    return "second " + std::to_string(frame / 60) + " (frame " + std::to_string(frame) + ")";
}

}  // namespace

ReplayPlayer::ReplayPlayer(std::string path, ReplayFile file)
    : path_(std::move(path)), file_(std::move(file)) {
    // Both callbacks hold this object's address, so it must outlive them; finish or the destructor
    // takes them out.
    sd::Input::setFrameHook([this](std::vector<sd::InputEvent>& events) { onFrame(events); });
    video_ = sd::RewardedVideo::provider().listen([this](const sd::RewardedVideoEvent& e) {
        if (outcome_ != Outcome::Playing) return;
        // onFrame has already counted the frame in progress, so an event during frame 930 carries
        // 930, the number the recorder writes for it too.
        const ReplayVideoEvent got{frames_, sd::RewardedVideoEvent::name(e.type), e.placementId};
        if (nextVideo_ >= file_.video.size()) {
            differs("a rewarded-video event \"" + got.type + "\" at " + at(frames_) +
                    " that the recording does not have");
            return;
        }
        // The index moves on whether or not the pair agrees. Frame, type and placement must all be
        // equal, so the right event one frame late is a difference.
        const ReplayVideoEvent& want = file_.video[nextVideo_++];
        if (!(want == got))
            differs("the rewarded video: recorded \"" + want.type + "\" at " + at(want.frame) +
                    ", replayed \"" + got.type + "\" at " + at(got.frame));
    });
}

ReplayPlayer::~ReplayPlayer() {
    sd::Input::setFrameHook({});
    video_ = {};
}

// Only the build id decides; the source text merely makes the message clearer and is left out when
// empty.
std::optional<std::string> ReplayPlayer::refusal(const ReplayFile& file, const std::string& path) {
    if (file.build == BuildId::id()) return std::nullopt;
    auto named = [](const std::string& id, const std::string& source) {
        return source.empty() ? id : id + " (" + source + ")";
    };
    return path + " was recorded by another build of the game, " + named(file.build, file.source) +
           "; this is build " + named(BuildId::id(), BuildId::source()) +
           ". Its input would play differently here: replay it with the build that recorded it.";
}

// Without an end line the length is the highest frame that any line mentions: last input at 130,
// last hash at 120 and no video gives 130. The maps are sorted by frame, so their last key is the
// highest. A recording with no body gives 0.
long ReplayPlayer::framesToRun() const {
    if (file_.endFrame >= 0) return file_.endFrame;
    long last = 0;
    if (!file_.input.empty()) last = std::max(last, file_.input.rbegin()->first);
    if (!file_.hashes.empty()) last = std::max(last, file_.hashes.rbegin()->first);
    if (!file_.video.empty()) last = std::max(last, file_.video.back().frame);
    return last;
}

// Sets the outcome before asking for the stop, because the current frame still carries on and its
// later checks look at outcome_. With no application running, the verdict and message are kept all
// the same.
void ReplayPlayer::differs(std::string what) {
    outcome_ = Outcome::Differs;
    message_ = "the replay of " + path_ + " differs from the recording at " + what + ".";
    sd::Log::write("回放与录像不一致：", what);
    if (sd::Application* app = sd::Application::current()) app->quit();
}

void ReplayPlayer::onFrame(std::vector<sd::InputEvent>& events) {
    // The leaderboard's answers come back on worker threads after however long the network
    // takes; a recorded (or replayed) session waits for them before each frame, so each is
    // handed to the game at the frame after the one that asked, in the recording as in the
    // replay.
    sd::HttpClient::waitIdle(kNetworkWait);
    // `frames_` frames have run; this one is about to begin. Live input never reaches a replay.
    events.clear();
    // A hash is filed under the number of frames finished, so the one for 60 is checked as frame
    // 61 begins, while frames_ is still 60. Frames without a recorded hash cost no hashing.
    if (outcome_ == Outcome::Playing && frames_ > 0) {
        if (auto h = file_.hashes.find(frames_); h != file_.hashes.end()) {
            const std::string got = StateHash::hex(StateHash::of(sd::SceneManager::active()));
            if (got != h->second)
                differs(at(frames_) + ": the recorded state hash is " + h->second +
                        ", the replayed one " + got);
        }
    }
    // The count has to rise between the two lookups: the hash above belongs to the frames done,
    // the input below to the frame now starting. After a difference the events stay empty.
    ++frames_;
    if (outcome_ != Outcome::Playing) return;
    if (auto in = file_.input.find(frames_); in != file_.input.end()) events = in->second;
}

// A difference found earlier keeps its message, and a second call changes nothing, since every
// path below leaves Playing.
void ReplayPlayer::finish() {
    sd::Input::setFrameHook({});
    video_ = {};
    if (outcome_ != Outcome::Playing) return;
    const long want = framesToRun();
    if (frames_ < want) {
        outcome_ = Outcome::Stopped;
        message_ = "the replay of " + path_ + " stopped at " + at(frames_) +
                   ", before the recording's end at " + at(want) + "; identical up to there.";
        return;
    }
    // The final hash describes the last recorded frame, so this comparison relies on the session
    // having been run for framesToRun() frames.
    const std::string got = StateHash::hex(StateHash::of(sd::SceneManager::active()));
    if (file_.endFrame < 0) {
        outcome_ = Outcome::Same;
        message_ = "the replay of " + path_ + " is identical up to " + at(frames_) +
                   ", where the recording was cut off (no end line); state hash " + got + ".";
        return;
    }
    if (got != file_.endHash) {
        differs("its end, " + at(frames_) + ": the recorded final hash is " + file_.endHash +
                ", the replayed one " + got);
        return;
    }
    // A recorded event that never came makes no call to the listener, so only the entries left
    // over here reveal it.
    if (nextVideo_ < file_.video.size()) {
        const ReplayVideoEvent& want = file_.video[nextVideo_];
        differs("the rewarded video: recorded \"" + want.type + "\" at " + at(want.frame) +
                " did not happen");
        return;
    }
    outcome_ = Outcome::Same;
    message_ = "the replay of " + path_ + " is identical to the recording: " +
               std::to_string(file_.hashes.size()) + " hashes and the final one (" + got +
               ") over " + std::to_string(frames_) + " frames.";
}
