#pragma once
// The scan of a signal point: a line sweeps down the screen with a curtain behind it, the
// scanned callouts start, and 1.8 s after the curtain arrives the scan is over (about 4.3 s
// in all). While it runs (isScanLineing) a second signal point is ignored and the ship flies
// slowly. UIManger::StartScanLine drives it.
//
// Units: canvas pixels, seconds.
#include "engine/scene/Behaviour.h"

class ScanLine : public sd::Behaviour {
public:
    static constexpr float kDownSeconds = 1.3f;   // the line's first run to the top
    static constexpr float kSweepSeconds = 1.2f;  // then down the screen with the curtain
    static constexpr float kHoldSeconds = 1.8f;   // the curtain stays before it returns
    static constexpr float kCurtainStartY = 420.0f;  // above the screen

    void StartScanLine();
    /// The curtain goes back and fades in again; the scan ends at once.
    void ReturnLineMubu();
    /// The scan is over: the ship's speed back, the collection starts.
    void ScanLineScanceAfter();

    /// The line; its child 0 is the inner line.
    sd::Entity* scanLine = nullptr;
    /// The curtain (an image) that follows the line down.
    sd::Entity* scanLineMubu = nullptr;
    bool isScanLineing = false;
};
