#pragma once
// The kinds of thing the robot can be busy with. Open() itself takes a plain number: 1 when
// play begins, 2 when a chat opens it.
enum class RobotActiveType {
    Chat = 0,
    Tip = 1,
    Choose = 2,
    Signal = 3,
    WarnEmeny = 4,
};
