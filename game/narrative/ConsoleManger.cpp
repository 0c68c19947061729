/*
 * Runs the terminal as a chain of typed pages, in which every page ends in OutInputNormal and its
 * mode number decides which controls appear. Boot leads to the name input, a registered name to
 * the briefing, and the briefing to the data pages and back, each change after boot going through
 * ClearSance and ClearSanceFinish. Pressing start marks the terminal as started and announces the
 * end of the sequence through run events. The station's console reuses the same entity as its
 * frame, so both share its y scale and its image's alpha.
 */
#include "game/narrative/ConsoleManger.h"

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/leaderboard/NameRegistration.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ClearPingmu.h"
#include "game/narrative/RobotLines.h"
#include "game/narrative/SpaceConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/narrative/TerminalVoice.h"
#include "game/profile/GameData.h"
#include "game/ship/PlayerManger.h"

using sd::Log;
using sd::Tweens;

ConsoleManger* ConsoleManger::instance = nullptr;

namespace {

// Newlines go between lines only, so "a" and "b" give "a\nb", and an empty first entry, as in the
// boot text, gives a leading line break.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Without a robot in the scene the lines are dropped and the terminal carries on.
void say(std::vector<ChatStr> lines) {
    if (AiRobot::instance) AiRobot::instance->Chat(lines);
}

}  // namespace

// The last line asks for the operator's name, so boot types this text with mode 1, which shows the
// name input afterwards.
std::string ConsoleManger::bootText() {
    return joinLines({
        "",
        // The ownership notice is bold in a pale grey: black (as it was first written) does not
        // read on the terminal's dark green.
        "<b><color=#b8c8bc>Copyright (C) 2088-2150 Morvu Deep Space Navigation. All rights reserved.</color></b>",
        "",
        "><color=green> CONNECTIGN TO </color> 444.35.1.5.1...",
        "<color=red>   WARNING! </color> Connecting Fail,无法找到信号源          ",
        "   SKIP",
        "",
        "> [root@c:\\~]# 开启电源 System.Open().",
        "> [root@c:\\~] # 操作者，请键入你的名字：",
    });
}

std::string ConsoleManger::briefingText(const std::string& name) {
    return joinLines({
        "==============载入：用户指南（3号）========= ",
        "如果你刚苏醒，请先不要紧张。",
        "●简报",
        "我们在深空中接受到一段从未发现过得波段所发送的讯息，",
        "根据我们的测算 这似乎来自于1945年所发射的行者一号，直到现在它还在持续的发送。",
        "我们不知道到底发生了什么。可能与人类的 \"断续计划\"有关，宇航员 【  " + name + "  】，我们需要",
        "你去跟随旅行者的脚步,",
        "收集足够的讯息，连接起整个宇宙。寻找到事情的真相",
    });
}

void ConsoleManger::awake() { instance = this; }

void ConsoleManger::onDestroy() {
    // Cleared only while it still points here, so a console that has since taken over the pointer
    // keeps it.
    if (instance == this) instance = nullptr;
}

// The terminal waits, closed, for the tutorial to begin (the run controller calls boot once
// the screen layout is confirmed); in other runs it only frames the station's console.
void ConsoleManger::start() {
    // Only y is flattened, so openTop can bring the panel back by tweening that one axis to 1.
    entity().setLocalScale({entity().localScale().x, 0.0f, entity().localScale().z});
    if (mubu) mubu->setActive(false);
    if (blinkFalg) blinkFalg->setActive(false);
    if (inputName) inputName->entity().setActive(false);
    if (chooseBody) chooseBody->setActive(false);
    if (clearBody) clearBody->setActive(false);
    if (spaceStationView) spaceStationView->setActive(false);
}

void ConsoleManger::boot() {
    if (booted_) return;
    // Set before anything else happens, so a repeated call cannot restart the typing; it also
    // makes terminalRunning true.
    booted_ = true;
    if (RunState* run = RunState::current()) run->nowGameSance = GameSance::View;
    Log::write("开启教程");
    openTop();
    if (chooseBody) chooseBody->setActive(true);
    OutInputNormal(bootText(), kBootSeconds, 1);
}

// --------------------------------------------------------------------------- pages

void ConsoleManger::OutInputNormal(const std::string& s, float time, int num) {
    RunState::events().publish(ConsoleOpened{});  // the HUD puts its controls away
    if (mubu) mubu->setActive(true);
    // Both button groups are hidden until the page is fully typed; mode 1 leaves them hidden.
    if (terminalButton) terminalButton->setActive(false);
    if (terminalReturnButton) terminalReturnButton->setActive(false);
    if (!normalText) return;
    // One tween is kept for all pages. An earlier one still running would write its own characters
    // into the same text.
    typing_.kill();
    sd::ui::Text* t = normalText;
    TerminalVoice* voice = entity().getComponent<TerminalVoice>();
    typing_ = Tweens::typeText(t->entity(),
                               [t, voice](const std::string& v) {
                                   if (voice) voice->typed(v);
                                   t->setText(v);
                               },
                               s, time)
                  .onComplete([this, num] {
                      // Modes 2 and 3 show one button group and hide the other, so the page
                      // buttons and the return button are not offered together.
                      switch (num) {
                          case 1:
                              if (blinkFalg) blinkFalg->setActive(true);
                              if (inputName) {
                                  inputName->entity().setActive(true);
                                  inputName->activateInputField();
                              }
                              break;
                          case 2:
                              if (terminalButton) terminalButton->setActive(true);
                              if (terminalReturnButton) terminalReturnButton->setActive(false);
                              break;
                          case 3:
                              if (terminalButton) terminalButton->setActive(false);
                              if (terminalReturnButton) terminalReturnButton->setActive(true);
                              break;
                          default: break;
                      }
                  });
}

// Stores the page, its mode and a callback on the wipe, then hides the page's body while the wipe
// plays. The typing starts from ClearSanceFinish, not from here, when there is a wipe body.
void ConsoleManger::ClearSance(const std::string& s, float time, int type) {
    if (clearBody) clearBody->setActive(true);
    if (ClearPingmu* wipe = clearBody ? clearBody->getComponent<ClearPingmu>() : ClearPingmu::instance) {
        wipe->content = s;
        wipe->time = time;
        wipe->buttonShowType = type;
        wipe->finished = [this](const std::string& page, float seconds, int mode) {
            ClearSanceFinish(page, seconds, mode);
        };
    }
    if (chooseBody) chooseBody->setActive(false);
    // Without a wipe to wait for, the page comes at once.
    if (!clearBody) ClearSanceFinish(s, time, type);
}

// The requested time is ignored: a data button asking for 2 seconds still gets a page typed over
// kPageSeconds, which is 6. Only the boot text, which does not pass through here, keeps its own 8
// seconds.
void ConsoleManger::ClearSanceFinish(const std::string& s, float /*time*/, int type) {
    if (clearBody) clearBody->setActive(false);
    if (chooseBody) chooseBody->setActive(true);
    typing_.kill();
    // Empties the old page so that it does not reappear before the new one starts typing.
    if (normalText) normalText->setText("");
    OutInputNormal(s, kPageSeconds, type);
}

// --------------------------------------------------------------------------- the name

void ConsoleManger::InputNameFinish() {
    // A second confirmation while a registration is out is ignored, so one name is in flight at a
    // time.
    if (!inputName || registration_.pending()) return;
    const std::string name = inputName->text();
    Log::write("当前检测输入的姓名为：", name);
    if (robotlines::isBlank(name)) {
        // Nothing to register: the pilot is asked again.
        inputName->activateInputField();
        say({ChatStr("请先键入你的名字", 1.0f)});
        return;
    }
    inputName->deactivateInputField();  // taken: the terminal waits for the answer
    // The request is kept in a member so that pending can be asked of it later. The name is
    // captured by copy because the callback outlives this call.
    registration_ = NameRegistration::registerName(name, [this, name](const NameRegistration::Result& r) {
        switch (r.kind) {
            case NameRegistration::Kind::Refused:
                // A refused name leaves the terminal on the same page with the input active again,
                // and the robot speaks the reason it was given.
                if (inputName) inputName->activateInputField();
                say({ChatStr(r.message, 1.0f)});
                return;
            case NameRegistration::Kind::Offline:
                say({ChatStr(NameRegistration::kOfflineText, 2.0f)});
                // Being offline does not block the tutorial: the name is accepted with the
                // placeholder id "000" and the briefing follows.
                registered(name, true, "000");
                return;
            case NameRegistration::Kind::Registered:
                registered(name, false, r.id);
                return;
        }
    });
}

// Common end of the online and offline paths. The name must be stored before MonijinapnFalsh,
// which reads it back from GameData to fill in the briefing.
void ConsoleManger::registered(const std::string& name, bool offline, const std::string& id) {
    GameData& data = GameData::Instance();
    data.playerName = name;
    MonijinapnFalsh();
    if (inputName) {
        inputName->deactivateInputField();
        inputName->entity().setActive(false);
    }
    // An id of "000" gets the offline wording even when the board did answer.
    const std::string first = id == "000" || offline ? NameRegistration::kOfflineText
                                                     : NameRegistration::registeredText(id);
    say({ChatStr(first, 2.0f), ChatStr("你好呀 " + name, 1.0f)});
}

// Reached both after registration and from the return button, so the briefing is built anew each
// time from the stored name. Mode 2 brings up the page buttons once it is typed.
void ConsoleManger::MonijinapnFalsh() {
    if (blinkFalg) blinkFalg->setActive(false);
    ClearSance(briefingText(GameData::Instance().playerName), kPageSeconds, 2);
}

void ConsoleManger::ShowNeiScance(const std::string& s, float time, ButtonNo buttonNo) {
    // The return button is told which page is opening before the wipe starts; mode 3 then shows it
    // when the typing ends.
    if (terminalReturnButton)
        if (auto* back = terminalReturnButton->getComponent<TermailButton>()) back->nowButtonNo = buttonNo;
    ClearSance(s, time, 3);
}

// --------------------------------------------------------------------------- the buttons

void ConsoleManger::buttonActed(TermailButton& button) {
    // The station's console may be absent, in which case its two buttons do nothing.
    SpaceConsoleManger* station = SpaceConsoleManger::instance;
    switch (button.buttonNo) {
        case ButtonNo::Ct6:
            if (station) station->switchMubu();
            return;
        case ButtonNo::Ct5:
            if (!station) return;
            // Injection needs a carried signal; without one only the state text changes.
            if (PlayerManger::instance && PlayerManger::instance->bringSignal) {
                station->intoSigalBar();
                station->writeStateText("正在注入");
            } else {
                station->writeStateText("没有发现信号源");
            }
            return;
        default: ShowNeiScance(button.content, button.time, button.buttonNo); return;
    }
}

// Going back replays the wipe and types the briefing again from its first character.
void ConsoleManger::returnPressed() { MonijinapnFalsh(); }

// Serves two different buttons. Ct4 closes the station's console and announces the warp only if
// endHelp is set, so before that the same press merely closes it. Any other button ends the ship's
// terminal and leads into play.
void ConsoleManger::startPressed(TermailButton& button) {
    RunState::events().publish(StartButtonPressed{});  // the HUD offers the way out
    if (button.buttonNo == ButtonNo::Ct4) {
        HideSpaceStationView();
        if (button.endHelp) RunState::events().publish(StationWarpStarted{});
        return;
    }
    // The ship's terminal: the ship waits at the origin while the screen switches off, then
    // play begins.
    if (PlayerManger::instance && PlayerManger::instance->player)
        PlayerManger::instance->player->setPosition({0, 0, 0});
    // From here terminalRunning and offersBack are false, although the panel is still visible
    // while it shrinks.
    markStarted();
    // The panel that switches off is two levels above the button. It flashes to white in 0.1
    // seconds while its height falls to zero in 0.4, and only then is TerminalFinished published.
    sd::Entity* parent = button.entity().parent();
    sd::Entity* panel = parent ? parent->parent() : nullptr;
    if (panel) {
        if (auto* img = panel->getComponent<sd::ui::Image>())
            Tweens::to(*panel, [img] { return img->color(); }, [img](sd::Color c) { img->setColor(c); },
                       sd::Color::white(), 0.1f);
        Tweens::scaleY(*panel, 0.0f, 0.4f).onComplete([] {
            RunState::events().publish(TerminalFinished{});  // the run controller flies the ship in
        });
    } else {
        // With no such panel there is no tween to wait for, so play is announced at once rather
        // than not at all.
        RunState::events().publish(TerminalFinished{});
    }
    ShutSance();
}

// --------------------------------------------------------------------------- the panel

void ConsoleManger::fadePanel(float alpha, float seconds) {
    // Only alpha is tweened; the setter reads the image's current colour each time, so its red,
    // green and blue are kept.
    auto* img = entity().getComponent<sd::ui::Image>();
    if (!img) return;
    Tweens::to(entity(), [img] { return img->color().a; },
               [img](float a) { img->setColor(img->color().withAlpha(a)); }, alpha, seconds);
}

void ConsoleManger::ShutSance() { fadePanel(0.0f, 0.1f); }

void ConsoleManger::CloseSance() {
    if (normalText) normalText->setText("");
    if (text) text->setText("");
    fadePanel(0.0f, 0.3f);
    // Only direct children with an image are faded; deeper ones are not touched here.
    for (sd::Entity* child : entity().children()) {
        auto* img = child->getComponent<sd::ui::Image>();
        if (!img) continue;
        Tweens::to(*child, [img] { return img->color().a; },
                   [img](float a) { img->setColor(img->color().withAlpha(a)); }, 0.0f, 0.01f);
    }
    if (mubu) mubu->setActive(false);
}

// Read from the scale and not from a flag, so it changes in the middle of the opening or closing
// tween. A scale of exactly 0.5 still counts as closed.
bool ConsoleManger::panelOpen() const { return entity().localScale().y > 0.5f; }

// The return button appears only after a data page has been typed, so going back is not offered
// while the text is still running.
bool ConsoleManger::offersBack() const {
    return terminalRunning() && panelOpen() && terminalReturnButton && terminalReturnButton->activeInHierarchy();
}

void ConsoleManger::openTop() { Tweens::scaleY(entity(), 1.0f, 0.3f); }

void ConsoleManger::closeTop() { Tweens::scaleY(entity(), 0.0f, 0.15f); }

// --------------------------------------------------------------------------- the station

void ConsoleManger::ShowSpaceStationView() {
    if (RunState* run = RunState::current()) run->nowGameSance = GameSance::View;
    openTop();
    // Restores the frame's alpha, which ShutSance or CloseSance may have faded to 0; opening the y
    // scale alone would leave the image invisible.
    if (auto* img = entity().getComponent<sd::ui::Image>()) img->setColor(img->color().withAlpha(1.0f));
    RunState::events().publish(ConsoleOpened{});
    if (!spaceStationView) return;
    sd::Entity& panel = *spaceStationView;
    auto* img = panel.getComponent<sd::ui::Image>();
    // The closing tween lasts 0.8 seconds, so a quick reopening could find it still pulling y to 0
    // against the new sequence.
    Tweens::killAll(panel);
    panel.setLocalScale({0, 0, 1});
    panel.setActive(true);
    if (img) img->setColor(sd::Color::white());
    // A tiny y makes the panel widen first as a thin line. Its x reaches 0.046 in 0.3 seconds,
    // then height and the change from white to black run together for 0.2.
    panel.setLocalScale({0, 0.0001f, 1});
    sd::Sequence seq = Tweens::sequence(panel);
    seq.append(Tweens::scaleX(panel, kStationScale, 0.3f));
    if (img)
        seq.append(Tweens::to(panel, [img] { return img->color(); },
                              [img](sd::Color c) { img->setColor(c); }, sd::Color::black(), 0.2f));
    seq.join(Tweens::scaleY(panel, kStationScale, 0.2f));
    // Runs after the opening is done, so the failure message and the robot's remark come with the
    // console in full view.
    seq.appendCallback([] {
        if (SpaceConsoleManger::instance) SpaceConsoleManger::instance->writeStateText("信号体缺失：启动失败");
        say({ChatStr("哦吼，坏掉了", 1.0f)});
    });
}

void ConsoleManger::HideSpaceStationView() {
    // Play resumes only from the View state; if the run has moved to another state meanwhile, that
    // one is kept.
    if (RunState* run = RunState::current(); run && run->nowGameSance == GameSance::View)
        run->nowGameSance = GameSance::SkySpace;
    closeTop();
    RunState::events().publish(ConsoleClosed{});
    if (spaceStationView) Tweens::scaleY(*spaceStationView, 0.0f, 0.8f);
    // The pilot is pointed at the first signal point.
    RunState::events().publish(
        WaypointSet{EntityConstant::instance ? EntityConstant::instance->signalPoint1 : nullptr});
}
