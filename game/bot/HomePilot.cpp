#include "game/bot/HomePilot.h"

#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/bot/PilotBot.h"
#include "game/home/NewMainMenuView.h"

void HomePilot::update() {
    if (PilotBot::handsOff) return;
    // The splash plays by itself.
    if (const NewMainMenuView* home = NewMainMenuView::instance;
        home && home->logoPanel && home->logoPanel->activeInHierarchy())
        return;
    if ((wait_ += sd::Time::deltaTime()) < kPatience) return;
    wait_ = 0;
    const sd::InputInjector::Automated mine;
    // Space starts (the bar sweeps and the loadout opens); Enter takes the loadout's first
    // item, or starts from a screen without one.
    sd::InputInjector::tapKey(presses % 2 == 0 ? sd::Key::Space : sd::Key::Enter);
    ++presses;
}
