#pragma once
// One line of the robot's speech: typed out character by character over `time` seconds, then
// left on screen for `stopTime` seconds (0: cleared at once). A chat is an ordered list of
// them, made by whoever wants the robot to speak and handed to AiRobot::Chat.
#include <string>
#include <utility>

struct ChatStr {
    std::string str;
    float time = 1.0f;      // seconds of typing
    float stopTime = 0.0f;  // seconds the finished line stays

    ChatStr() = default;
    ChatStr(std::string s, float t) : str(std::move(s)), time(t) {}
    ChatStr(std::string s, float t, float stop) : str(std::move(s)), time(t), stopTime(stop) {}
};
