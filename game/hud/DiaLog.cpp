/*
 * Plays the dialog's entrance and exit as tweens and reports progress through two flags. popAnim
 * clears the flags and starts the typing, camera and curtain tweens alongside the frame's
 * sequence, which sets ispopAnim at its end. From then on update accepts a key press, and
 * OnClickButAnim plays the exit and sets isNext.
 */
#include "game/hud/DiaLog.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using sd::Tweens;

DiaLog* DiaLog::instance = nullptr;

float DiaLog::typingSeconds(const std::string& txt) {
    // The characters a player sees: tags (<shake>, <color=...>) do not count.
    int visible = 0;
    // Counting decoded characters, not bytes, gives a Chinese character the weight of a Latin one.
    // "<shake>Hi</shake>" counts 2, so the 0.6 s minimum applies; 32 visible characters take 2 s.
    // An unclosed '<' hides the rest from the count.
    bool inTag = false;
    for (char32_t c : sd::utf8::decode(txt)) {
        if (c == U'<') inTag = true;
        else if (c == U'>' && inTag) inTag = false;
        else if (!inTag) ++visible;
    }
    return std::max(0.6f, static_cast<float>(visible) / 16.0f);
}

void DiaLog::pop(const std::string& txt, const std::string&) {
    if (text) text->setText(txt);
    popAnim(txt);
}

void DiaLog::pop(const std::vector<DiaLogInfo>& list) {
    for (const DiaLogInfo& line : list) (void)line;
}

void DiaLog::popAnim(const std::string& txt) {
    sd::Log::write("进入程序1");
    ispopAnim = false;
    isNext = false;
    clicked_ = false;
    if (text) {
        // Typed in over the frame's rise, rich-text and effect tags kept whole.
        text->setText("");
        sd::ui::Text* t = text;
        Tweens::typeText(text->entity(), [t](const std::string& s) { t->setText(s); }, txt,
                         typingSeconds(txt));
    }
    if (camera) {
        sd::Camera* cam = camera;
        Tweens::to(
            cam->entity(), [cam] { return cam->orthographicSize(); },
            [cam](float s) { cam->setOrthographicSize(s); }, 6.66f, 0.5f);
    }
    if (mubu) {
        sd::ui::Image* m = mubu;
        Tweens::to(
            m->entity(), [m] { return m->color(); }, [m](sd::Color c) { m->setColor(c); },
            sd::Color(0.21568628f, 0.21568628f, 0.21568628f, 0.21568628f), 0.3f);
    }
    // Without a frame there is no sequence: the button is not brought in and ispopAnim stays
    // false.
    if (!kuangti) return;
    sd::Sequence s = Tweens::sequence(*kuangti);
    s.append(Tweens::localMoveY(*kuangti, 153.0f, 0.8f));
    if (chooseOneBut) {
        sd::Entity* but = chooseOneBut;
        s.append(Tweens::localMoveX(*but, 0.0f, 0.01f));
        // Shrunk to nothing before it is activated, so the button never flashes at its old size.
        s.appendCallback([but] {
            but->setLocalScale({0, 0, 0});
            but->setActive(true);
        });
        s.append(Tweens::scale(*but, 0.81f, 0.65f));
        s.append(Tweens::scale(*but, 0.7431f, 0.1f));
    }
    // Reached after about 1.56 s with a button (0.8 + 0.01 + 0.65 + 0.1), or 0.8 s without; a long
    // text may still be typing.
    s.appendCallback([this] { ispopAnim = true; });
}

void DiaLog::OnClickButAnim() {
    // clicked_ holds until the next popAnim, so repeated clicks cannot start a second exit.
    if (!chooseOneBut || clicked_) return;
    clicked_ = true;
    sd::Sequence s = Tweens::sequence(*chooseOneBut);
    s.append(Tweens::scale(*chooseOneBut, 0.81f, 0.18f));
    s.append(Tweens::scale(*chooseOneBut, 0.0f, 0.65f));
    // Set only once the button is gone, 0.83 s after the click.
    s.appendCallback([this] { isNext = true; });
}

void DiaLog::update() {
    // The keyboard's Enter and the gamepad's first button take the choice too.
    if (ispopAnim && !clicked_ &&
        (sd::Input::getKeyDown(sd::Key::Enter) || sd::Input::gamepadButtonDown(0)))
        OnClickButAnim();
}
