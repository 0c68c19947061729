/*
 * Plays a timed terminal scene over the run, or puts itself away in awake() when nobody asked for
 * it. start() launches two routines side by side: intro() types the lines and keeps the time,
 * flicker() changes the digits until intro() sets randEnd. The end of intro() and a press both
 * arrive in finish(), where ended_ lets the closing happen once.
 */
#include "game/extras/OpenScene.h"

#include <cstdio>

#include "engine/animator/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/hud/DiaLog.h"
#include "game/narrative/ChatPanelManager.h"
#include "game/ship/PlayerManger.h"

using sd::Tweens;

bool OpenScene::playNext = false;

namespace {
// The placeholder word of the bubble test: four characters.
constexpr const char* kWord = "测试文本";
constexpr int kRepeats[10] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 16};
}  // namespace

std::string OpenScene::clockLine(const sd::LocalDateTime& t) {
    char buf[16];
    // Eight characters and the terminator fit the 16 bytes for any real time of day.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::string OpenScene::testLine(int i) {
    std::string s;
    if (i < 0 || i >= 10) return s;
    for (int k = 0; k < kRepeats[i]; ++k) s += kWord;
    return s;
}

void OpenScene::awake() {
    // Only a first start plays it: the splash asked for it. Anything else opens on the run.
    if (!playNext && skippable) {
        // Set as well as hiding the entity, so start() and update() do nothing should they still
        // be called.
        ended_ = true;
        entity().setActive(false);
        return;
    }
    // Uses up the request: the next skippable opening hides itself unless the splash asks again.
    playNext = false;
}

void OpenScene::start() {
    if (ended_) return;
    // Held off while the lines are typed; intro() switches it on for the closing.
    if (animator)
        if (auto* a = animator->getComponent<sd::Animator>()) a->setEnabled(false);
    startRoutine(intro());
    startRoutine(flicker());
    if (PlayerManger::instance) PlayerManger::instance->setTipIcon("...", 1.2f, true);
    if (cpm) cpm->Init();
    dialogue.clear();
    for (int i = 0; i < 10; ++i) dialogue.push_back(testLine(i));
}

void OpenScene::update() {
    if (ended_) return;
    // With a bubble list Space belongs to the test, so the press check below leaves it out and it
    // does not skip the opening.
    if (cpm && sd::Input::getKeyDown(sd::Key::Space)) addTestBubble();
    if (!skippable || skipping_) return;
    for (const sd::InputEvent& e : sd::Input::events()) {
        const bool press = (e.type == sd::InputEventType::KeyDown && !e.repeat &&
                            !(cpm && e.key == sd::Key::Space)) ||
                           e.type == sd::InputEventType::PointerDown ||
                           (e.type == sd::InputEventType::GamepadButton && e.down);
        if (press) {
            skipping_ = true;
            skip();
            return;
        }
    }
}

void OpenScene::addTestBubble() {
    if (!cpm || dialogue.empty()) return;
    // count is a public field, so a value outside the list is brought back to the first line
    // before it is used as an index.
    if (count < 0 || count >= static_cast<int>(dialogue.size())) count = 0;
    cpm->AddBubble(dialogue[static_cast<size_t>(count)], sd::Random::Cosmetic::range(0, 2) == 0);
    count = (count + 1) % static_cast<int>(dialogue.size());
}

void OpenScene::oneTalk() {
    std::vector<DiaLogInfo> lines{{"我的头好 <shake>痛 </shake>啊", "摸摸头"},
                                  {"那边好像有什么声音", "聆听"}};
    if (!DiaLog::instance) return;
    DiaLog::instance->pop("我的头好 <shake>痛 </shake>啊", "摸摸头");
    DiaLog::instance->pop(lines);
}

void OpenScene::type(sd::ui::Text* t, const std::string& s, float seconds) {
    // A missing text is passed over while intro() still waits its time, so the later lines keep
    // their moments.
    if (!t) return;
    t->setText("");
    Tweens::typeText(
        t->entity(), [t](const std::string& part) { t->setText(part); }, s, seconds);
}

// Each wait matches the typing time of the line before it, so the lines never overlap: 4.5 + 1.5 +
// 0.8 + 1.2 = 8 s of typing, then 1 s of closing.
sd::Routine OpenScene::intro() {
    // The screen stutters as the ship's system comes to, then the line reads clearly.
    if (glitch) glitch->setActive(true);
    type(oneText, "号，任务失败....._\nStart开始激活..._\n114号_", 4.5f);
    co_await sd::seconds(kGlitchSeconds);
    if (glitch) glitch->setActive(false);
    // The rest of the first line's time, 4.5 - 1.2 = 3.3 s, after the glitch has gone.
    co_await sd::seconds(4.5f - kGlitchSeconds);
    type(twoText, "_C:/time:", 1.5f);
    co_await sd::seconds(1.5f);
    const std::string now = clockLine(sd::Clock::now());
    sd::Log::write("时间：", now);
    type(threeText, now, 0.8f);
    co_await sd::seconds(0.8f);
    // flicker() sees this when it next wakes, at most about 0.2 s later, and leaves its last
    // digits standing.
    randEnd = true;
    type(fourText, "C;/System.open();", 1.2f);
    co_await sd::seconds(1.2f);
    if (animator)
        if (auto* a = animator->getComponent<sd::Animator>()) a->setEnabled(true);
    for (sd::ui::Text* t : {oneText, twoText, threeText, fourText, randText}) {
        if (!t) continue;
        Tweens::to(
            t->entity(), [t] { return t->color().a; }, [t](float a) { t->setAlpha(a); }, 0.0f,
            1.0f);
    }
    // As long as the fades above; a shorter wait would hide the panel with the texts still
    // visible.
    co_await sd::seconds(kAnimationSeconds);
    finish();
}

sd::Routine OpenScene::flicker() {
    if (randEnd) {
        if (randText) randText->setText("▊▊▊");
        co_return;
    }
    while (!randEnd) {
        std::string digits;
        for (int i = 0; i < 3; ++i) digits += std::to_string(sd::Random::Cosmetic::range(1, 6));
        if (randText) randText->setText(digits);
        co_await sd::seconds(0.2f);
    }
}

void OpenScene::skip() {
    finish();
}

void OpenScene::finish() {
    if (ended_) return;
    ended_ = true;
    // Needed for a skip within the first 1.2 s, before intro() has switched the glitch off itself.
    if (glitch) glitch->setActive(false);
    entity().setActive(false);
}
