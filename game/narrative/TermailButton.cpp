/*
 * Handles a terminal button from the click to its effect. awake picks the page text and the
 * group's start and return buttons, start binds the click, and from then on onClick branches on
 * buttonType. Page buttons go through choose, which moves the highlight and calls act on a
 * repeated tap; Return and Start go straight to the host. act changes the label and lets the robot
 * speak before it tells the host.
 */
#include "game/narrative/TermailButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Color.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/TerminalHost.h"

using sd::Tweens;

namespace {

std::string lines(std::initializer_list<const char*> ls) {
    std::string out;
    // A flag rather than a test for empty output, so that an empty first line would still get its
    // line break. The empty last entry of the Ct3 page makes that text end with a line break after
    // "END".
    bool first = true;
    for (const char* l : ls) {
        if (!first) out += '\n';
        out += l;
        first = false;
    }
    return out;
}

void say(std::vector<ChatStr> chat) {
    // Without a robot the remark is dropped and the rest of the tap goes on.
    if (AiRobot::instance) AiRobot::instance->Chat(chat);
}

}  // namespace

std::string TermailButton::pageOf(ButtonNo no) {
    switch (no) {
        case ButtonNo::Ct1:
            return lines({"==============载入：断续计划========= ",
                          "<color=red>WARNING</color>........文件缺损，信息丢失 "});
        case ButtonNo::Ct2:
            return lines({"==============载入：地球=========== ",
                          "注意请不要去询问任何有关 地球相关的信息，地球已被遗弃，地球已被遗弃，",
                          "我们已经征服了整个宇宙，you可以去任何地方，任何地方",
                          "，没时间了！没时间了！我不能说太多，，，记阿萨德a住去as寻找，",
                          "驱蚊器卫栖梧3acasasdsdeqeqwdcthyj，案答 需要你自己去寻找好 提unrnbvc"});
        case ButtonNo::Ct3:
            return lines({"==============载入：安全守则===========",
                          "接下来请严格遵受以下规则，来保证自身以及接下来航行的安全",
                          " 1.请相信自己曾经是一名绝对出色的宇航员.不要怀疑，不要怀疑",
                          "2.所谓的‘家园’早已不复存在，如有人跟你提起家园，请不要相信他，也不要去寻找相关线索。随后，你应当立刻将此人的坐标信息发送过来+",
                          "3.你此行的唯一目的，就是寻找未知的讯号，记住 任务先于自我，记住 任务先于自我！！",
                          "END", ""});
        default: return "";
    }
}

void TermailButton::awake() {
    content = pageOf(buttonNo);
    for (TermailButton* b : buttons) {
        if (!b) continue;
        // The first match in the group wins, and a button already assigned is kept. The list is
        // read directly, so a start button is found whether or not its Entity is active.
        if (b->buttonType == ButtonType::Start && !startButton) startButton = b;
        if (b->buttonType == ButtonType::Return && !returnButton) returnButton = b;
    }
}

void TermailButton::start() {
    if (auto* b = entity().getComponent<sd::ui::Button>()) b->onClick().addListener([this] { onClick(); });
}

sd::ui::Text* TermailButton::label() const {
    // The first child's text is preferred; the wider search is the fallback when that child is
    // missing or has no text.
    if (entity().childCount() > 0)
        if (auto* t = entity().child(0)->getComponent<sd::ui::Text>()) return t;
    return entity().getComponentInChildren<sd::ui::Text>(true);
}

sd::ui::Image* TermailButton::image() const { return entity().getComponent<sd::ui::Image>(); }

void TermailButton::highlight(bool on) {
    // Text and image take opposite colours, black on white when selected and white on black
    // otherwise, so the label stays readable in both states.
    const sd::Color textColor = on ? sd::Color::black() : sd::Color::white();
    const sd::Color imageColor = on ? sd::Color::white() : sd::Color::black();
    if (sd::ui::Text* t = label())
        Tweens::to(t->entity(), [t] { return t->color(); }, [t](sd::Color c) { t->setColor(c); },
                   textColor, 0.01f);
    if (sd::ui::Image* img = image())
        Tweens::to(entity(), [img] { return img->color(); }, [img](sd::Color c) { img->setColor(c); },
                   imageColor, 0.01f);
}

bool TermailButton::pressable() const {
    const auto* b = entity().getComponent<sd::ui::Button>();
    return entity().activeInHierarchy() && b && b->isInteractable();
}

void TermailButton::press() {
    // Going through the Button reaches onClick by the listener bound in start(), so a key press
    // and a tap share one path.
    if (auto* b = entity().getComponent<sd::ui::Button>()) b->press();
}

void TermailButton::showFocus(bool on) {
    if (focusRing) focusRing->setActive(on);
}

void TermailButton::onClick() {
    if (clickSound) sd::Audio::playOneShot(clickSound);
    switch (buttonType) {
        case ButtonType::Choose: choose(); break;
        case ButtonType::Return:
            if (host) host->returnPressed();
            break;
        case ButtonType::Start:
            if (host) host->startPressed(*this);
            break;
    }
}

// The first tap selects; every later one acts as well (another button's tap in between does
// not undo the first).
void TermailButton::choose() {
    for (TermailButton* b : buttons)
        if (b && b != this && b->buttonType == ButtonType::Choose) b->highlight(false);
    highlight(true);
    // Each button has its own oldClickButton, set here only to itself, so it works as a "tapped
    // before" mark. It is tested before it is set, which keeps the first tap from acting: taps on
    // A, B, A select A, select B, then act on A.
    if (oldClickButton == this) act();
    oldClickButton = this;
}

void TermailButton::act() {
    // Acting on the Ct3 page is what switches the start button on, with or without a host.
    if (buttonNo == ButtonNo::Ct3 && startButton) startButton->entity().setActive(true);
    switch (buttonNo) {
        case ButtonNo::Ct1:
            say({ChatStr("      ", 2.0f), ChatStr("这是啥啊", 2.0f)});
            if (sd::ui::Text* t = label()) t->setText("断续计划（已读）");
            break;
        case ButtonNo::Ct2:
            say({ChatStr("家园？？？是 “地球”吗...  ", 2.0f)});
            if (sd::ui::Text* t = label()) t->setText("地球（已读）");
            break;
        case ButtonNo::Ct3:
            say({ChatStr("这又是什么奇奇怪怪的守则", 2.0f), ChatStr("不管了，我们出发吧", 1.0f)});
            if (sd::ui::Text* t = label()) t->setText("安全守则（已读）");
            break;
        // Other numbers have no remark or label change of their own; their effect is left to the
        // host call below.
        default: break;
    }
    if (host) host->buttonActed(*this);
}

void TermailButton::ChangeButtonText(const std::string& txt) {
    // For a button other than Ct4 the call does nothing, so neither its label nor endHelp changes.
    // On Ct4 endHelp is set even when no label is found.
    if (buttonNo != ButtonNo::Ct4) return;
    if (sd::ui::Text* t = label()) t->setText(txt);
    endHelp = true;
}
