#pragma once
// The ship terminal's screen wipe. ConsoleManger::ClearSance hands it the next page and turns it
// on; its animation sweeps the screen and, at its end, calls ClearFinish, which hands the page
// back to the console through `finished` (the console types it).
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

class ClearPingmu : public sd::Behaviour {
public:
    static ClearPingmu* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// The wipe's end (an animation event): the stored page is typed.
    void ClearFinish();

    std::string content;     // the next page
    float time = 0.0f;       // seconds it was asked to be typed over
    int buttonShowType = 0;  // the buttons' mode once typed (see ConsoleManger::OutInputNormal)
    /// Set by the console with the page: called with (content, time, buttonShowType).
    std::function<void(const std::string&, float, int)> finished;
};
