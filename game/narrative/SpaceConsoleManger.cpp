/*
 * Runs the console's timed effects as tweens, with the follow-up work placed in their completion
 * callbacks. Filling the bar leads to the slot, the robot's line and the start button; the scan
 * line's sequence leads to the star map. Most references are checked before use, so a console
 * without some of them skips those steps.
 */
#include "game/narrative/SpaceConsoleManger.h"

#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/TermailButton.h"
#include "game/narrative/TerminalVoice.h"

using sd::Tweens;

SpaceConsoleManger* SpaceConsoleManger::instance = nullptr;

void SpaceConsoleManger::intoSigalBar() {
    // Without a fill there is no tween to complete, so the slot, the robot's line and the start
    // button stay untouched too.
    if (!intoProgressFill) return;
    Tweens::scaleX(*intoProgressFill, 1.0f, 0.8f).onComplete([this] {
        // intoNum is read when the fill ends, not when it starts, and an index outside the slots
        // is ignored.
        if (intoNum >= 0 && intoNum < static_cast<int>(intoCaos.size()) && intoCaos[intoNum])
            if (auto* img = intoCaos[intoNum]->getComponent<sd::ui::Image>()) img->setSprite({});
        if (AiRobot::instance) AiRobot::instance->Chat({ChatStr("ok,空间站已经回复正常运作了", 3.0f)});
        if (startGameButton) startGameButton->ChangeButtonText("开始跃迁");
    });
}

void SpaceConsoleManger::switchMubu() {
    if (!scanLine) {
        showStarMap();
        return;
    }
    sd::Entity& line = scanLine->entity();
    sd::ui::Image* img = scanLine;
    line.setActive(true);
    // The fade at the end of a sweep leaves alpha at 0, so a later sweep would be invisible
    // without this.
    img->setColor(img->color().withAlpha(1.0f));
    sd::Sequence seq = Tweens::sequence(line);
    seq.append(Tweens::localMoveY(line, kScanTop, 0.8f));
    seq.append(Tweens::scaleY(line, kScanOpen, 0.65f));
    seq.append(Tweens::to(line, [img] { return img->color().a; },
                          [img](float a) { img->setColor(img->color().withAlpha(a)); }, 0.0f, 0.4f));
    // Runs once the three steps are over, after 0.8 + 0.65 + 0.4 = 1.85 s.
    seq.appendCallback([this] { showStarMap(); });
}

void SpaceConsoleManger::showStarMap() {
    if (starMapView) starMapView->setActive(true);
    if (AiRobot::instance) AiRobot::instance->Chat({ChatStr("Emm，看样子我们得过去看看了", 1.8f)});
}

void SpaceConsoleManger::writeStateText(const std::string& s) {
    if (!stateText) return;
    sd::ui::Text* t = stateText;
    TerminalVoice* voice = entity().getComponent<TerminalVoice>();
    Tweens::typeText(t->entity(), [t, voice](const std::string& v) {
        // The voice gets each partly typed text before the label shows it; the overload with a
        // time types without a voice.
        if (voice) voice->typed(v);
        t->setText(v);
    }, s, 0.3f);
}

void SpaceConsoleManger::writeStateText(const std::string& txt, float time) {
    if (!stateText) return;
    stateText->setText("");
    sd::ui::Text* t = stateText;
    Tweens::typeText(t->entity(), [t](const std::string& v) { t->setText(v); }, txt, time);
}
