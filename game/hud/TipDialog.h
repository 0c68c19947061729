#pragma once
// The tip strips at the screen's edge: one per kind of tip (the remaining enemies, the signal
// and warp hints), slid in with a text by pop and out again by closePop, and the hit strip that
// drops in whenever the ship loses hit points. Publishes itself on its first frame.
//
// Units: canvas pixels, seconds.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"
#include "game/hud/TipDialogType.h"
#include "game/hud/TipLog.h"

class TipDialog : public sd::Behaviour {
public:
    static TipDialog* instance;

    /// Seconds the hit strip stays before it rises away.
    static constexpr float kHitStripStay = 0.8f;

    /// Fills the dictionary from the list; a kind listed twice is a scene-data error.
    void awake() override;
    void start() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Writes `txt` on the strip of `tipDialog` and slides it in over `time` s (only the text
    /// changes when it is already in).
    void pop(const std::string& txt, float time, TipDialogType tipDialog);
    /// Slides the strip out over `time` s; it counts as closed at once.
    void closePop(float time, TipDialogType tipDialog);
    /// Both strips out over 0.5 s.
    void closePop();
    /// The hit strip drops in, widens, settles, and rises away again.
    void openPlayerHPpop();

    /// The strip of a kind, or nullptr.
    TipLog* log(TipDialogType type);
    /// The text on a kind's strip ("" without one).
    std::string textOf(TipDialogType type);

    /// The hit strip.
    sd::Entity* PlayerHP = nullptr;
    std::vector<TipLog> list;
    std::map<TipDialogType, TipLog*> dictionary;
    /// The last text popped and its kind; cleared when that kind's strip closes.
    std::string lastText;
    TipDialogType lastType = TipDialogType::EnemyTip;
    /// The strips' local x slid in and slid out (past the screen's edge).
    float inX = -124.0f;
    float outX = 606.0f;
    /// Where the hit strip waits out of sight (local y) and its x scale there.
    float hitRestY = 300.0f;
    float hitRestScaleX = 0.2f;

private:
    /// Listens to the run once (awake may run again when strips are given later).
    void subscribeRunNews();
    std::vector<RunEventChannel::Subscription> news_;
};
