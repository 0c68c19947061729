#pragma once
// The robot companion on the HUD. It speaks in one line that is typed out character by
// character (a chat: a list of ChatStr), chatters after kills, says a parting line on death,
// shows a short tip strip at the bottom of the screen, and carries the moments of a run that
// are told through it: the signal scan and its collection, docking with the space station,
// the warp acknowledgement and the end of the tutorial run.
//
// Its moods are states of the animator on its Entity; the code only sets the named
// parameters ("isopen", "emjoy", "startScan", ...). The animations call back the entry
// points listed under "animation events" when they reach their ends.
//
// What it hears: the run's events (game/flow/RunEvents.h) bring the kill chatter, the tutorial's
// warnings, the sector's notices and the cards' outcomes; the run controller, the HUD and the
// exploration call its operations directly. What it tells: the collection's end, docking and
// the tutorial run's end go out as events for the HUD, the tips and the run controller.
//
// Timing: every chat is one tween sequence bound to the robot, and every later step is a call
// by name (CloseOpen, signCaiJiFinish, ...), so nothing is polled across frames except the
// caret and the tether, which follow the line and the ship every frame. Chats started close
// together are not queued: each drives the same line and each closes the robot at its own
// time, as the robot always has.
//
// Units: seconds; the caret's x is in the speech holder's local units, 50 per character.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tween.h"
#include "game/flow/RunEventChannel.h"
#include "game/narrative/ChatStr.h"

namespace sd {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace sd::ui

class AiRobot : public sd::Behaviour {
public:
    static AiRobot* instance;

    /// The scale the pulse of child 1 grows to, from its own scale, every 0.5 s.
    static constexpr float kPulseX = 1.712277f;
    static constexpr float kPulseY = 1.6f;
    /// The caret's x: 50 per UTF-16 unit of the line, from -210.
    static constexpr float kCaretStep = 50.0f;
    static constexpr float kCaretStart = -210.0f;
    /// Chatter pieces are this many UTF-16 units long.
    static constexpr int kChatPiece = 10;
    /// The docking bar's fill is full at this x scale.
    static constexpr float kBarFull = 1.4f;

    AiRobot();

    /// Publishes the robot and subscribes it to the run's news (kills, tutorial moments,
    /// sectors, the level-up cards).
    void awake() override;
    void update() override;
    void onDestroy() override;

    // --- speech
    /// Plays a chat: each line typed over its time, held for its stopTime, then cleared; opens
    /// the robot if closed and closes it when the lines are done.
    void Chat(const std::vector<ChatStr>& chatStrs);
    /// 1: opened when play begins; 2: opened by a chat.
    void Open(int openType);
    void CloseOpen();
    void showRandomEmjoy();
    void clearText();
    /// Chatter after a kill: one line of the pool, in pieces of ten.
    void GameRandomChat();
    /// A parting line after a death.
    void deadChat();
    /// The strip at the bottom of the screen, for one second.
    void showButtomTip(const std::string& txt);
    void hideButtomTip();

    // --- the run's moments
    void CheckEmeny();
    void ContineCheckEmeny();
    void CheckYunshi();
    void closeYunshiTip();
    void finishMave();
    void StartScan();
    void CheckSignal_LeavelEmeny();
    void PickUpSingal();
    void CheckSignalAfter();
    void signCaiJiFinish();
    void closeSingalButton();
    void InsertSpaceStation();
    void InsertSpaceStation_ClearProgress();
    void JumpSystem();
    void yanshiEndHelp();
    void newEndHelp();
    /// One signal coin for the run.
    void aaa();

    // --- animation events (bound by the scene to the robot's clips)
    void OpenAfter();
    void EmjoyAfter();
    void showRandomEmjoyAfter();
    void YawmAfter();
    void YawmIng_random();
    void Yawn() {}
    void CheckSignal();
    void InsertSpaceStationAfter();
    void PickUpSingalAfter();
    void CloseJumpSystem();

    // --- designer references (set by the scene builder)
    sd::ui::Text* text = nullptr;          // the speech line
    sd::Entity* index = nullptr;           // the caret after the line
    sd::ui::Image* tipImage = nullptr;     // the bottom tip strip
    sd::ui::Text* tipText = nullptr;
    sd::ui::Button* acceptSignal = nullptr;     // the signal-collected sign
    sd::ui::Image* insertProgressBar = nullptr;  // the docking bar; child 0 is the fill
    sd::ui::RectTransform* bubble = nullptr;    // the speech bubble round the line
    float bubblePadding = 14.0f;                // canvas pixels on each side of the line
    sd::AudioSource* voice = nullptr;           // plays the typing chirp
    std::shared_ptr<const sd::AudioClip> typeClip;

    // --- state
    bool isShowIndex = true;
    sd::Animator* animator = nullptr;  // found on the robot at creation
    bool isOpen = false;
    int openType = 0;
    bool sigalSuo = false;
    bool writeLine = false;
    sd::EntityRef writeLineEndTransform;
    bool isSignPointLine = false;
    sd::EntityRef lockSignPoint;  // the signal point being collected
    std::vector<std::string> randomChats;
    std::vector<std::string> deadStr;

    /// The lines of the chat being typed, or of the last one.
    std::vector<ChatStr> lastChat;

    /// Seconds between two chirps at most one.
    static constexpr float kChirpGap = 0.06f;

private:
    void listen();
    void setLine(const std::string& s);
    void typeLine(const std::string& s, float seconds);
    void chirp();
    void param(const char* name, bool value);
    void trigger(const char* name);
    void ensurePulse();
    void updateCaret();
    void updateBubble();
    void updateTethers();
    void clearRope();
    sd::Entity* fill() const;
    void finishDocking();
    bool inTutorial() const;

    std::vector<RunEventChannel::Subscription> subs_;
    sd::Tween pulse_;
    sd::Tween dockFill_;
    int typedLength_ = 0;
    double lastChirp_ = -1.0;
};
