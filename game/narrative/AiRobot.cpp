#include "game/narrative/AiRobot.h"

AiRobot* AiRobot::instance = nullptr;

void AiRobot::Open(int type) {
    openType = type;
}
void AiRobot::Chat(const std::vector<ChatStr>& lines) {
    lastChat = lines;
}
void AiRobot::showRandomEmjoy() {}
void AiRobot::CheckEmeny() {}
void AiRobot::showButtomTip(const std::string& text) {
    lastButtomTip = text;
}
void AiRobot::finishMave() { ++finishMaveCount; }
void AiRobot::GameRandomChat() { ++randomChatCount; }
