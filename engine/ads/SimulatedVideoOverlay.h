#pragma once
// The panel the simulated rewarded video shows while it "plays": a dimmed layer over the whole
// screen on a canvas of its own above every other (sorting order kSortingOrder), with the
// title "广告", the seconds left in large digits, a progress bar and a close button "关闭 ×".
// A tap anywhere on the panel is the video's Clicked; the close button ends the video (before
// the end with no reward). Once the video has played to its end the panel says that the
// reward is granted and waits for the close button. The provider keeps the timing and the
// events; this class only draws and forwards taps. Main thread only.
//
// Where it draws: in the running scene (SceneManager::active()), on a root canvas Entity
// named kCanvasName ("RewardedVideoOverlay"), built when the video starts. A scene change
// while the video plays builds it again in the new scene at the next update. With no running
// scene there is nothing to show and nobody to press the button: the video then closes itself
// once it has played to its end, as the bare provider does.
//
// Keys and gamepad: while the video is open the panel holds the input (an InputCapture): the
// screens under it see no key, button, stick, pointer or typed text, and a key held when it
// opens or closes does not press anything on either side. An amber rim marks the focused part:
// the video while it plays, the close button once it has played to its end. The arrows, Tab or
// the stick move the rim between the two; Enter, Space or the gamepad's A press the focused one
// (the video: a click on it, which flashes its frame); the rim is seen only while the player uses
// keys or a gamepad (ui::FocusRim). Esc, Backspace or B close the video at
// any time, as the close button does (before the end: no reward). Each choice ticks or blips.
// A line at the foot of the panel says so.
//
// Installed by default: the provider RewardedVideo::provider() makes on first use carries one,
// so the game gets the panel without doing anything. A SimulatedRewardedVideo made by hand has
// none until `video.setOverlay(std::make_shared<SimulatedVideoOverlay>())`.
//
// Layout, canvas pixels of the 960 x 540 reference (match 0.5): the close button is pinned
// 24 px from the top-right corner, the 560 x 300 video frame is centred.
#include <memory>
#include <string>

#include "engine/platform/RewardedVideoOverlay.h"

namespace sd {

class InputCapture;

class SimulatedVideoOverlay final : public RewardedVideoOverlay {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kCanvasName = "RewardedVideoOverlay";

    SimulatedVideoOverlay();
    ~SimulatedVideoOverlay() override;

    /// Makes this panel the one the default provider (RewardedVideo::provider()) shows; the
    /// application does it at start-up. The provider lives in engine/platform, which knows
    /// nothing of the UI: it asks for its overlay through the factory set here.
    static void installAsDefault();

    void open(SimulatedRewardedVideo& video, const std::string& placementId) override;
    void update(double remainingSeconds) override;
    void close() override;

    /// True while a video is open (whether or not a scene shows the panel).
    bool isOpen() const { return video_ != nullptr; }
    /// True while the panel is on screen in some scene.
    bool isShowing() const;

    /// The part of the panel that Enter / A presses.
    enum class Focus { Video, Close };
    Focus focus() const;
    /// The id of the input capture the open panel holds (0 when closed).
    int captureId() const;

private:
    struct Panel;
    class PanelOwner;

    void keys(Panel& panel);
    static void setFocus(Panel& panel, Focus focus);

    void build();
    void show(double remainingSeconds);
    void takeDown();

    SimulatedRewardedVideo* video_ = nullptr;
    std::string placement_;
    std::weak_ptr<Panel> panel_;
    std::unique_ptr<InputCapture> capture_;
    // The update open()'s caller makes at once does not mean "played to the end" even at 0 s.
    bool updatedSinceOpen_ = false;
};

}  // namespace sd
