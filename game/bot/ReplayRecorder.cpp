#include "game/bot/ReplayRecorder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/StateHash.h"

namespace {
constexpr long kFramesPerHash = 60;  // one second of 1/60 s frames
}

ReplayRecorder::ReplayRecorder(std::string path, const ReplayFile& header)
    : path_(std::move(path)), header_(header), out_(path_, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error(path_ + ": cannot write the replay file");
    sd::Input::setFrameHook([this](std::vector<sd::InputEvent>& events) { onFrame(events); });
    video_ = sd::RewardedVideo::provider().listen([this](const sd::RewardedVideoEvent& e) {
        out_ << ReplayFile::videoLine({frames_, sd::RewardedVideoEvent::name(e.type), e.placementId})
             << '\n';
    });
}

ReplayRecorder::~ReplayRecorder() {
    sd::Input::setFrameHook({});
    video_ = {};
}

void ReplayRecorder::onFrame(std::vector<sd::InputEvent>& events) {
    // The leaderboard's answers come back on worker threads after however long the network
    // takes; a recorded (or replayed) session waits for them before each frame, so each is
    // handed to the game at the frame after the one that asked, in the recording as in the
    // replay.
    sd::HttpClient::waitIdle(kNetworkWait);
    // `frames_` frames have run; this one is about to begin.
    if (frames_ == 0) {
        // The screen's size is known now (a full-screen window has the desktop's).
        header_.width = sd::Screen::width();
        header_.height = sd::Screen::height();
        out_ << header_.headerLine() << '\n';
        out_.flush();
    }
    if (frames_ > 0 && frames_ % kFramesPerHash == 0) {
        out_ << ReplayFile::hashLine(frames_, StateHash::hex(StateHash::of(sd::SceneManager::active())))
             << '\n';
        out_.flush();
    }
    ++frames_;
    if (!events.empty()) out_ << ReplayFile::inputLine(frames_, events) << '\n';
}

void ReplayRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    out_ << ReplayFile::endLine(frames_, StateHash::hex(StateHash::of(sd::SceneManager::active())))
         << '\n';
    out_.flush();
    sd::Input::setFrameHook({});
    video_ = {};
}

std::vector<std::pair<std::string, std::string>> ReplayRecorder::snapshotSaves(
    const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        if (sd::DataFolder::isTempName(name)) continue;
        if (auto bytes = sd::DataFolder::readFile(entry.path())) out.emplace_back(name, *bytes);
    }
    std::sort(out.begin(), out.end());
    return out;
}
