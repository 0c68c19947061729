#pragma once
// The robot companion on the screen: opens, speaks typed chat lines, emotes, and reacts to
// enemies. This first version carries the operations the run flow calls; its own behaviour
// (typing the chat, emotes, scans) is built with the robot's screens.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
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

    /// What the robot was last asked to say (the HUD shows it once the robot's view exists).
    std::vector<ChatStr> lastChat;
    int openType = 0;
    std::string lastButtomTip;
    int finishMaveCount = 0;
    int randomChatCount = 0;
};
