#pragma once
// The view a BuffCard sits in (the HUD's buff view): the card tells it what the player did,
// so the card never reaches up to the HUD. (The robot hears BuffInstalled and LateCardTouch.)
namespace sd {
class Entity;
}

class BuffCardHost {
public:
    virtual ~BuffCardHost() = default;
    /// A card of this offer was already chosen (further taps do nothing).
    virtual bool cardChoiceTaken() const = 0;
    /// `card` was chosen; its buff is installed.
    virtual void cardChosen(sd::Entity& card) = 0;
    /// The install finished: the run may go on.
    virtual void cardInstalled() = 0;
    /// The cards are back at rest: the view closes.
    virtual void cardsReset() = 0;
};
