#pragma once
// The studio-logo splash over the home screen, once per launch. On its first frame the icon
// shows one of four pictures, the logo turns upright and tips to -45 degrees, the studio name
// pops in, the backdrop swells while the name flashes white and the bar under it stretches.
// Then (tutorial finished) after 2.8 s the home screen is shown, or (not finished) after 2.2 s
// the tutorial run loads, its story opening first. Any key, tap, click or gamepad button skips
// to that end at the next frame (the press itself reaches nothing under the splash).
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}

class LogoAnim : public sd::Behaviour {
public:
    void awake() override;
    void start() override;
    void update() override;

    /// Shows the home screen and puts the splash away.
    void close();
    /// Loads the tutorial run, with the story opening.
    void startHelp();
    /// Ends the splash now the way its timer would.
    void skip();

    static constexpr float kCloseSeconds = 2.8f;
    static constexpr float kHelpSeconds = 2.2f;

    // Designer fields.
    std::vector<sd::Sprite> randomIcon;  // the first four are used
    sd::Entity* zhongliIcon = nullptr;   // an image among its children shows the icon
    sd::Entity* LogoImage = nullptr;
    sd::Entity* GzsName = nullptr;
    sd::Entity* Heng = nullptr;
    sd::Entity* backGroup = nullptr;
    sd::ui::Text* GzsNameText = nullptr;  // found at creation, on GzsName

    /// True once the splash has ended (by its timer or a skip).
    bool ended() const { return ended_; }

private:
    sd::Routine skipNextFrame();
    bool ended_ = false;
    bool skipping_ = false;
};
