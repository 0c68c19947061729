#pragma once
// What a terminal button asks of the console it sits on. The buttons are the lowest piece of
// the terminal: they select, relabel themselves and say the robot's reaction, and hand every
// tap that changes the screen to their host (ConsoleManger, for the ship's terminal and the
// station's console alike), which the scene builder gives them.
class TermailButton;

class TerminalHost {
public:
    /// A page button acted (its second tap and every later one).
    virtual void buttonActed(TermailButton& button) = 0;
    /// The return button: back to the briefing.
    virtual void returnPressed() = 0;
    /// A start button: play begins (the ship's terminal) or the station's console closes.
    virtual void startPressed(TermailButton& button) = 0;

protected:
    ~TerminalHost() = default;
};
