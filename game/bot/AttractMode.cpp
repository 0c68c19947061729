/*
 * Keeps one idle timer that restarts from zero whenever the home screen is unsettled or the player
 * presses something.
 */
#include "game/bot/AttractMode.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/bot/AttractRun.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/RankUI.h"

void AttractMode::update() {
    const NewMainMenuView* home = NewMainMenuView::instance;
    // A missing home view or desk counts as unsettled, while a missing logo or rank panel does not
    // hold the count back.
    const bool settled = home && home->deskIcons && home->deskIcons->activeInHierarchy() &&
                         !(home->logoPanel && home->logoPanel->activeInHierarchy()) && !home->panelOpen() &&
                         !home->switching() && !(home->rankUI && home->rankUI->isOpen());
    if (!settled || sd::Input::playerInput()) {
        idle_ = 0;
        return;
    }
    if ((idle_ += sd::Time::deltaTime()) >= AttractRun::kIdleSeconds) {
        idle_ = 0;
        AttractRun::begin();
    }
}
