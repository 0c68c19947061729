#pragma once
// The space station's console, opened in the terminal's frame after docking: its status line
// reports the station broken until the carried signal is injected (a progress bar fills a
// signal slot and arms the warp start), and a scan line sweeps the console to show the star
// map. Units: seconds; the scan line moves in the station panel's local units.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Image;
class Text;
}  // namespace sd::ui
class TermailButton;

class SpaceConsoleManger : public sd::Behaviour {
public:
    static SpaceConsoleManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// The fill grows over 0.8 s, the slot fills, the robot cheers and the warp start is armed.
    void intoSigalBar();
    /// The scan line sweeps up, opens over the console and fades, then the star map shows.
    void switchMubu();
    void showStarMap();
    /// Types `s` over 0.3 s.
    void writeStateText(const std::string& s);
    /// Empties the line and types `txt` over `time` seconds.
    void writeStateText(const std::string& txt, float time);

    // Designer references.
    sd::ui::Text* stateText = nullptr;
    sd::Entity* intoProgressBar = nullptr;
    sd::Entity* intoProgressFill = nullptr;  // the bar's fill, scaled on x
    std::vector<sd::Entity*> intoCaos;      // the signal slots (images)
    int intoNum = 0;                        // the slot the injected signal fills
    sd::ui::Image* scanLine = nullptr;
    sd::Entity* starMapView = nullptr;
    TermailButton* startGameButton = nullptr;

    static constexpr float kScanTop = 47.2f;       // the scan line's local y at the sweep's end
    static constexpr float kScanOpen = 70.42772f;  // its y scale when it opens over the console
};
