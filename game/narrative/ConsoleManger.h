#pragma once
// The ship's terminal, and the frame the space station's console opens in. In the tutorial run
// the terminal boots once the screen layout is confirmed: it types its boot text, asks the
// operator's name and registers it with the leaderboard, types the briefing, offers three data
// files (each opened by a second tap) and a start button that begins play. Pages change
// through a screen wipe (ClearPingmu) and are typed character by character, rich text allowed.
// After docking it opens the station's console (SpaceConsoleManger) in the same frame.
//
// Its own Entity is the terminal panel: an image whose y scale opens (1) and closes (0) it.
// Units: seconds; scales are the panels' own.
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/flow/RunEventChannel.h"
#include "game/narrative/ButtonNo.h"
#include "game/narrative/TerminalHost.h"

namespace sd::ui {
class InputField;
class Text;
}  // namespace sd::ui

class ConsoleManger : public sd::Behaviour, public TerminalHost {
public:
    static ConsoleManger* instance;

    /// Every page after a wipe is typed over this many seconds.
    static constexpr float kPageSeconds = 6.0f;
    static constexpr float kBootSeconds = 8.0f;
    /// The station panel's open scale (its contents are drawn at 1 / 0.046 of their size).
    static constexpr float kStationScale = 0.046f;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // --- the ship's terminal
    /// Types `s` over `time` seconds, then: 1 the name input, 2 the page buttons, 3 the return
    /// button, anything else nothing more.
    void OutInputNormal(const std::string& s, float time, int num);
    /// Changes page through the wipe.
    void ClearSance(const std::string& s, float time, int type);
    /// The wipe's end: the page is typed over 6 s.
    void ClearSanceFinish(const std::string& s, float time, int type);
    /// The name input was confirmed: registers the name (the terminal goes on drawing and takes
    /// no other name until the answer, or the request's time-out).
    void InputNameFinish();
    /// A name's registration is out, waiting for the board's answer.
    bool registering() const { return registration_.pending(); }
    /// The briefing page.
    void MonijinapnFalsh();
    /// A data page (the return button remembers which).
    void ShowNeiScance(const std::string& s, float time, ButtonNo buttonNo);
    void ShutSance();
    void CloseSance();
    void openTop();
    void closeTop();

    // --- the buttons' taps (TerminalHost)
    /// Ct1-Ct3 open their page; Ct5 injects the carried signal; Ct6 sweeps the star map.
    void buttonActed(TermailButton& button) override;
    void returnPressed() override;
    /// Ct4 closes the station's console (and starts the warp once armed); the ship's start
    /// switches the terminal off and play begins.
    void startPressed(TermailButton& button) override;

    // --- the station's console
    void ShowSpaceStationView();
    void HideSpaceStationView();

    /// The boot text and the briefing (with the registered name).
    static std::string bootText();
    static std::string briefingText(const std::string& name);

    // --- designer references (set by the scene builder)
    sd::ui::Text* text = nullptr;        // a rich text, emptied by CloseSance
    sd::ui::Text* normalText = nullptr;  // the terminal's text
    sd::Entity* blinkFalg = nullptr;     // the blinking input cursor
    sd::Entity* mubu = nullptr;          // the terminal's backdrop
    sd::Entity* spaceStationView = nullptr;
    sd::Entity* chooseBody = nullptr;
    sd::Entity* clearBody = nullptr;  // carries ClearPingmu
    sd::Entity* terminalButton = nullptr;
    sd::Entity* terminalReturnButton = nullptr;
    sd::ui::InputField* inputName = nullptr;

    /// True from the boot until the start button is pressed.
    bool terminalRunning() const { return booted_ && !started_; }
    /// The panel is open (its y scale past half way): its buttons can be seen and pressed.
    bool panelOpen() const;
    /// The ship's terminal shows a data page and its return button: Esc and the gamepad's B go
    /// back to the briefing (and the HUD leaves Esc to it).
    bool offersBack() const;
    void markStarted() { started_ = true; }

    /// The tutorial's terminal begins: it opens and types its boot text (once).
    void boot();

private:
    void registered(const std::string& name, bool offline, const std::string& id);
    void fadePanel(float alpha, float seconds);

    RunEventChannel::Subscription layoutSub_;
    sd::Tween typing_;
    bool booted_ = false;
    bool started_ = false;
    sd::HttpRequest registration_;  // the name's registration while it is out
};
