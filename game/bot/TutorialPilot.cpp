#include "game/bot/TutorialPilot.h"

#include <algorithm>
#include <string>

#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/AttractRun.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/UIManger.h"
#include "game/narrative/ConsoleManger.h"
#include "game/ship/PlayerManger.h"

using sd::Entity;
using sd::InputInjector;
using sd::Key;

namespace {

Entity* descendant(Entity& root, const std::string& name) {
    for (Entity* d : root.descendants(true))
        if (d->name() == name) return d;
    return nullptr;
}

bool shown(const Entity* e) { return e && e->activeInHierarchy(); }

}  // namespace

bool TutorialPilot::tutorial() {
    const RunState* run = RunState::current();
    return run && !run->isEndHelp;
}

bool TutorialPilot::tapOn(const Entity& e) {
    const auto* rt = sd::ui::RectTransform::of(e);
    if (!rt) return false;
    const auto c = rt->worldCorners();
    InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
    return true;
}

bool TutorialPilot::screens(float dt) {
    if (gameOver(dt)) return true;
    UIManger* hud = UIManger::instance;
    // The layout panel opens the tutorial (and the pause's settings): what it shows is fine.
    if (hud && shown(hud->layoutPanel) && !hud->isStopView) {
        if ((wait_ += dt) > 1.0f) {
            wait_ = 0;
            InputInjector::tapKey(Key::Enter);
        }
        return true;
    }
    if (terminal(dt)) return true;
    // The restriction device's page holds the run until its button is pressed.
    if (hud && shown(hud->helpSance) && hud->xianzhiButton &&
        shown(&hud->xianzhiButton->entity())) {
        if ((wait_ += dt) > 1.5f) {
            wait_ = 0;
            InputInjector::tapKey(Key::L);
        }
        return true;
    }
    wait_ = 0;
    return false;
}

bool TutorialPilot::terminal(float dt) {
    ConsoleManger* console = ConsoleManger::instance;
    if (!console || !console->terminalRunning()) return false;
    // The name: typed once the field has the focus, confirmed the frame after.
    if (sd::ui::InputField* field = console->inputName; field && shown(&field->entity()) && field->isFocused()) {
        if (typed_) {
            typed_ = false;
            InputInjector::tapKey(Key::Enter);
            return true;
        }
        if ((wait_ += dt) < 1.0f) return true;
        wait_ = 0;
        if (!field->text().empty()) {
            // A refused name is still in the field: rubbed out a character at a time.
            InputInjector::tapKey(Key::Backspace);
            wait_ = 1.0f;
            return true;
        }
        std::string name = kName;
        if (namesTyped > 0) name += std::to_string(namesTyped + 1);
        InputInjector::typeText(name);
        ++namesTyped;
        typed_ = true;
        return true;
    }
    // The briefing: the safety rules (a tap selects, the second reads them), then the start.
    if ((wait_ += dt) < 1.5f) return true;
    wait_ = 0;
    Entity& root = console->entity();
    if (Entity* start = descendant(root, "开始"); shown(start)) {
        if (tapOn(*start)) ++terminalTaps;
        return true;
    }
    if (Entity* rules = descendant(root, "Ct3"); shown(rules)) {
        if (tapOn(*rules)) ++terminalTaps;
        return true;
    }
    // A data page is open: back to the briefing.
    if (Entity* back = descendant(root, "terminalReturnButton"); shown(back)) {
        if (tapOn(*back)) ++terminalTaps;
    }
    return true;
}

bool TutorialPilot::gameOver(float dt) {
    // The results are read for a moment; then home, without the video that would revive.
    const GameOverViewEffect* over = GameOverViewEffect::instance;
    if (!over || !over->entity().activeInHierarchy()) {
        overWait_ = 0;
        return false;
    }
    // A demonstration ends by itself (AttractRun): nothing of it may reach the profile.
    if (AttractRun::active()) return true;
    if ((overWait_ += dt) > 4.0f) {
        overWait_ = 0;
        InputInjector::tapKey(Key::Enter);
        ++homeCalls;
    }
    return true;
}

std::optional<sd::Vec3> TutorialPilot::lead() const {
    if (!tutorial() || !PlayerManger::instance || !PlayerManger::instance->player) return std::nullopt;
    // Up the middle of the lane, no further than the tutorial's warp point.
    const sd::Vec3 ship = PlayerManger::instance->player->position();
    const EntityConstant* refs = EntityConstant::instance;
    const Entity* area = PlayerManger::instance->entity().scene().find("教程区域");
    const float x = area ? area->position().x : ship.x;
    float top = ship.y + 6.0f;
    if (refs && refs->jumpSystemHelpPoint) top = std::min(top, refs->jumpSystemHelpPoint->position().y);
    return sd::Vec3{x, top, 0};
}
