#pragma once
// The banner that opens every sector: a band sweeps open across the screen (0.3 s), the
// sector's number (or "采集区" in a collection sector) shows on it, and 1.2 s later it goes.
// Lives on the banner's holder in the HUD; UIManger::showBanner drives it.
#include <string>

#include "engine/scene/Behaviour.h"

namespace sd {
class Animator;
}

class SectorBanner : public sd::Behaviour {
public:
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kShownSeconds = 1.2f;

    /// type 1 is a collection sector: the banner reads "采集区" whatever `content` is.
    void showBanner(const std::string& content, int type);
    /// The banner goes (by name, 1.2 s after it is up).
    void hideBanner();

    /// The band with the texts (child 0 the big text, child 1 the small one).
    sd::Entity* banner = nullptr;
    /// The sweep behind the band: "isclose" false while the banner is up.
    sd::Animator* bannerBackGroupAnim = nullptr;
    /// The "星区" caption beside the number (hidden in a collection sector).
    sd::Entity* caption = nullptr;
    /// What the banner shows now ("" when none has been shown).
    std::string shownText;
};
