#pragma once
// The robot companion on the screen: opens, speaks typed chat lines, emotes, and reacts to
// enemies. This first version carries the operations the run flow calls; its own behaviour
// (typing the chat, emotes, scans) is built with the robot's screens.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "game/narrative/ChatStr.h"

class AiRobot : public sd::Behaviour {
public:
    static AiRobot* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void Open(int openType);
    void Chat(const std::vector<ChatStr>& lines);
    void showRandomEmjoy();
    void CheckEmeny();
    /// The one-line tip under the robot ("技能安装成功"); this first version keeps the text.
    void showButtomTip(const std::string& text);
    /// Announces that the sector's goal is met (first version: counts the announcements).
    void finishMave();
    /// A random remark (first version: counts the remarks).
    void GameRandomChat();

    // --- the scan, docking and warp steps told through the robot (first versions: the run
    // logic only; the lines are spoken through Chat)
    void StartScan();
    void CheckSignal_LeavelEmeny();
    /// The scan line finished: the scan is done, collecting starts.
    void PickUpSingal();
    /// Collecting: 4 s later the ship carries the signal (signCaiJiFinish).
    void CheckSignalAfter();
    void signCaiJiFinish();
    void closeSingalButton() { sigalSuo = true; }
    void InsertSpaceStation();
    void InsertSpaceStation_ClearProgress();
    void JumpSystem();
    void yanshiEndHelp();

    sd::EntityRef lockSignPoint;  // the signal point being collected
    bool isSignPointLine = false;
    bool sigalSuo = false;
    /// The last line typed straight into the speech line (no chat).
    std::string lastLine;

    /// What the robot was last asked to say (the HUD shows it once the robot's view exists).
    std::vector<ChatStr> lastChat;
    int openType = 0;
    std::string lastButtomTip;
    int finishMaveCount = 0;
    int randomChatCount = 0;
};
