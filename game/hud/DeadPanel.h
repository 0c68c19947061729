#pragma once
// The panel over the HUD when the ship is destroyed, until the game-over view exists: "飞船已损毁",
// the run's score, and a button (or Enter / J on a keyboard) that goes back to the home screen
// through GameOverViewEffect::returnHome. Built on the HUD canvas the first time the ship dies.
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}

class DeadPanel : public sd::Behaviour {
public:
    /// The panel under the canvas, made on first use; shown with the run's score.
    static DeadPanel& open(sd::Entity& canvas, int score);

    void update() override;
    void goHome();

private:
    void build();
    sd::ui::Text* scoreText_ = nullptr;
    bool leaving_ = false;
};
