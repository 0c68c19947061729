#pragma once
// One of the two level-up cards in the HUD's buff view. The HUD shows the card and asks it to
// draw a buff (title, text and icon from the catalogue); touching it installs that buff at
// once, shrinks the face a little and fills the install bar (1.55 s in all), then hides both
// cards, closes the view and lets the run go on. Only the first touch of an offer counts.
//
// The card's first child is its face (an image); the card carries an animator whose "close"
// flag the HUD sets on the card that was not chosen.
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "game/upgrades/BuffType.h"

namespace sd {
class Animator;
}
namespace sd::ui {
class Image;
class Text;
}  // namespace sd::ui
class Buff;
class BuffCardHost;

class BuffCard : public sd::Behaviour, public sd::ui::PointerClickHandler {
public:
    /// Local y (buff view pixels) the card slides to on its first frame, over 0.5 s.
    static constexpr float kRestY = -122.0f;
    /// The face's resting scale; it shrinks to 0.9 while the buff installs.
    static constexpr float kFaceScale = 0.8232101f;

    void onEnable() override;
    /// The card's very first frame: a fresh draw, a white face, the slide into place.
    void start() override;

    /// Draws a buff from the catalogue and shows its title, text and icon.
    void startGetCard();
    void setBuffType(BuffType type) { buffType = type; }
    /// Back to the state before a choice; c = 0 for the chosen card, which also resets the
    /// other one (c = 1). Hides the card and closes the view.
    void returnInitCard(int c);

    /// The choice.
    void onPointerClick(const sd::ui::PointerEvent& e) override;

    bool isActive = false;
    sd::ui::Text* title = nullptr;             // scene
    sd::ui::Text* content = nullptr;           // scene
    sd::ui::Image* iconSprite = nullptr;       // scene
    sd::Entity* processImage = nullptr;        // scene: the install bar, scaled along x 0..1
    sd::ui::Text* processImageText = nullptr;  // scene: the install button's caption
    BuffType buffType = BuffType::BloodReturn;
    Buff* buff = nullptr;
    sd::Entity* otherCard = nullptr;  // scene
    bool isClick = false;
    /// The view the card sits in (set by the HUD at its creation).
    BuffCardHost* host = nullptr;

private:
    sd::Entity* face() const;
    sd::Animator* animator() const;
};
