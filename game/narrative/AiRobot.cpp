// The robot's speech: chats, opening and closing, emotes, the caret, the typing chirp, the
// chatter and parting pools and the bottom tip strip. The run's moments are in
// AiRobotMoments.cpp.
#include "game/narrative/AiRobot.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "engine/tween/RichTextTyping.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/narrative/Lable.h"
#include "game/narrative/RobotLines.h"
#include "game/ship/AudioManger.h"
#include "game/waves/RandomUtils.h"

using sd::Tweens;

AiRobot* AiRobot::instance = nullptr;

AiRobot::AiRobot() : randomChats(robotlines::randomChats()), deadStr(robotlines::deadStr()) {}

void AiRobot::awake() {
    instance = this;
    animator = entity().getComponent<sd::Animator>();
    listen();
}

void AiRobot::listen() {
    RunEventChannel& ch = RunState::events();
    const RunListener me = RunListener::Robot;
    subs_.push_back(ch.subscribe<EnemyDying>(me, [this](const EnemyDying& e) {
        if (e.remark) GameRandomChat();
    }));
    subs_.push_back(ch.subscribe<EnemiesLeft>(me, [this](const EnemiesLeft& e) {
        // The tutorial's first enemies are down (not the boss's fight).
        const RunState* run = RunState::current();
        if (e.left <= 0 && e.chat && inTutorial() && run && !run->isHelpBoss)
            Chat({ChatStr("敌人已消灭，可以继续往前走了", 1.0f)});
    }));
    subs_.push_back(ch.subscribe<MarkerReached>(me, [this](const MarkerReached& e) {
        if (e.name == "新教程") CheckEmeny();
        else if (e.name == "新教程2") Chat({ChatStr("更强大的敌人即将来袭", 1.0f)});
    }));
    subs_.push_back(ch.subscribe<XianzhiHelpReady>(me, [this](const XianzhiHelpReady&) {
        Chat({ChatStr("空间限制装备已准备完毕", 1.0f), ChatStr("点击使用", 1.0f)});
    }));
    subs_.push_back(ch.subscribe<SectorStarted>(me, [this](const SectorStarted& e) {
        if (e.collection) Chat({ChatStr("坐标已经给你标记好了", 1.5f)});
    }));
    subs_.push_back(ch.subscribe<SignalGuarded>(me, [this](const SignalGuarded&) {
        Chat({ChatStr("请尽快消灭敌人", 1.0f), ChatStr("收集信号源", 1.5f)});
    }));
    subs_.push_back(ch.subscribe<SectorCleared>(me, [this](const SectorCleared&) { finishMave(); }));
    subs_.push_back(ch.subscribe<BuffInstalled>(me, [this](const BuffInstalled&) {
        showButtomTip("技能安装成功");
    }));
    subs_.push_back(ch.subscribe<LateCardTouch>(me, [this](const LateCardTouch&) {
        Chat({ChatStr("游戏已经结束啦", 1.0f)});
    }));
    // The scan line's curtain starts the signal sources' callouts (its end, the collection,
    // reaches the robot through the sector loop's relay).
    subs_.push_back(ch.subscribe<ScanSwept>(me, [this](const ScanSwept&) { Lable::StartAll(scene()); }));
}

void AiRobot::onDestroy() {
    subs_.clear();
    if (instance == this) instance = nullptr;
}

void AiRobot::update() {
    updateTethers();
    updateCaret();
    updateBubble();
}

// --------------------------------------------------------------------------- speech

void AiRobot::Chat(const std::vector<ChatStr>& chatStrs) {
    lastChat = chatStrs;
    clearText();
    ensurePulse();

    sd::Sequence seq = Tweens::sequence(entity());
    float total = 0.0f;  // the clears of 0.01 s are not counted
    for (const ChatStr& line : chatStrs) {
        seq.append(Tweens::typeText(entity(), [this](const std::string& s) { setLine(s); }, line.str,
                                    line.time));
        total += line.time;
        if (line.stopTime != 0.0f && text) {
            // The hold: the line fades to full opacity (it already is) while it stays.
            sd::ui::Text* t = text;
            seq.append(Tweens::to(
                t->entity(), [t] { return t->color().a; },
                [t](float a) { t->setColor(t->color().withAlpha(a)); }, 1.0f, line.stopTime));
            total += line.stopTime;
        } else if (line.stopTime != 0.0f) {
            seq.appendInterval(line.stopTime);
            total += line.stopTime;
        }
        seq.append(Tweens::typeText(entity(), [this](const std::string& s) { setLine(s); }, "", 0.01f));
    }
    if (!isOpen) Open(2);
    invoke("CloseOpen", total, [this] { CloseOpen(); });
}

void AiRobot::Open(int type) {
    isOpen = true;
    openType = type;
    param("isopen", true);
}

void AiRobot::CloseOpen() {
    isOpen = false;
    param("isopen", false);
}

void AiRobot::showRandomEmjoy() { param("randomEmjoy", true); }

void AiRobot::clearText() { setLine(""); }

void AiRobot::GameRandomChat() {
    if (randomChats.size() < 2) return;
    // Which remark is only words on screen: drawn from the cosmetic stream, so that a run's
    // remarks never move the gameplay sequence.
    const int i = sd::Random::Cosmetic::range(0, static_cast<int>(randomChats.size()) - 1);
    std::vector<ChatStr> lines;
    for (std::string& piece : robotlines::cutPieces(randomChats[static_cast<std::size_t>(i)], kChatPiece))
        lines.emplace_back(std::move(piece), 1.0f);
    Chat(lines);
}

void AiRobot::deadChat() {
    if (deadStr.size() < 2) return;
    const int i = RandomUtils::random(0, static_cast<int>(deadStr.size()) - 1);
    Chat({ChatStr(deadStr[static_cast<std::size_t>(i)], 1.0f, 2.0f)});
}

void AiRobot::showButtomTip(const std::string& txt) {
    if (tipImage) Tweens::scaleY(tipImage->entity(), 1.0f, 0.3f);
    if (tipText) {
        sd::ui::Text* t = tipText;
        Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); }, txt, 0.5f);
    }
    invoke("hideButtomTip", 1.0f, [this] { hideButtomTip(); });
}

void AiRobot::hideButtomTip() {
    if (tipImage) Tweens::scaleY(tipImage->entity(), 0.0f, 0.1f);
    if (tipText) tipText->setText("");
}

// --------------------------------------------------------------------------- animation events

void AiRobot::OpenAfter() {
    if (openType != 1) showRandomEmjoy();
}

void AiRobot::EmjoyAfter() {
    param("emjoy", false);
    trigger("chat");
}

void AiRobot::showRandomEmjoyAfter() { param("randomEmjoy", false); }

void AiRobot::YawmAfter() { CloseOpen(); }

void AiRobot::YawmIng_random() { showRandomEmjoy(); }

// --------------------------------------------------------------------------- helpers

void AiRobot::setLine(const std::string& s) {
    if (!text) return;
    const int shown = sd::richTextVisibleLength(s);
    if (shown > typedLength_) chirp();
    typedLength_ = shown;
    text->setText(s);
}

void AiRobot::typeLine(const std::string& s, float seconds) {
    Tweens::typeText(entity(), [this](const std::string& v) { setLine(v); }, s, seconds);
}

// A short blip per typed character, no closer together than kChirpGap, and none while the
// sound switch is off.
void AiRobot::chirp() {
    if (AudioManger::instance && !AudioManger::instance->isAudio) return;
    const double now = sd::Time::timeAsDouble();
    if (lastChirp_ >= 0.0 && now - lastChirp_ < kChirpGap) return;
    lastChirp_ = now;
    if (voice && typeClip) voice->playOneShot(typeClip);
}

void AiRobot::param(const char* name, bool value) {
    if (animator) animator->setBool(name, value);
}

void AiRobot::trigger(const char* name) {
    if (animator) animator->setTrigger(name);
}

// Child 1 pulses from its own scale to the pulse scale every 0.5 s, for good once the first
// chat starts it.
void AiRobot::ensurePulse() {
    if (pulse_.isActive() || entity().childCount() < 2) return;
    pulse_ = Tweens::scale(*entity().child(1), {kPulseX, kPulseY, 0.0f}, 0.5f)
                 .setLoops(-1, sd::LoopType::Restart);
}

void AiRobot::updateCaret() {
    if (!index) return;
    const std::string line = text ? text->text() : std::string();
    if (isShowIndex && !robotlines::isBlank(line)) {
        index->setActive(true);
        sd::Vec3 p = index->localPosition();
        p.x = kCaretStep * static_cast<float>(robotlines::utf16Length(line)) + kCaretStart;
        index->setLocalPosition(p);
    } else {
        index->setActive(false);
    }
}

// The bubble is there while the line has something to read, and grows with it (and with the
// caret, which walks on through trailing spaces).
void AiRobot::updateBubble() {
    if (!bubble || !text) return;
    const std::string& line = text->text();
    const bool shown = !robotlines::isBlank(line);
    bubble->entity().setActive(shown);
    if (!shown) return;
    const sd::Entity* holder = text->entity().parent();
    const float scale = holder ? holder->localScale().x : 1.0f;
    const float caretEnd = kCaretStep * static_cast<float>(robotlines::utf16Length(line)) + kCaretStep * 0.5f;
    const float units = std::max(text->preferredWidth(), caretEnd);
    bubble->setWidth(2.0f * bubblePadding + units * scale);
}

bool AiRobot::inTutorial() const {
    return RunState::current() && !RunState::current()->isEndHelp;
}
