#pragma once
// One line of the robot's speech: typed over `time` seconds, then held for `stopTime` seconds.
#include <string>

struct ChatStr {
    std::string str;
    float time = 1.0f;
    float stopTime = 0.0f;

    ChatStr() = default;
    ChatStr(std::string s, float t, float stop = 0.0f) : str(std::move(s)), time(t), stopTime(stop) {}
};
