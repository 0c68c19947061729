/*
 * Plays the border's flash, shake and squeeze as tweens on one entity, and switches the outer
 * frame on and off. A call is counted, then its kind picks the branch, and the tweens finish the
 * work after the call has returned: flash and shake restore the rest state at their end, the
 * squeeze loads the home scene. The player's settings for flash and shake are read anew at each
 * such call.
 */
#include "game/hud/ScreenBorder.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/RunState.h"
#include "game/profile/PlayerPrefs.h"

using sd::Color;
using sd::Tweens;

namespace {
// The renderer's clamp of colour components above 1, done where the colour is written.
Color clamped(Color c) {
    // A component heading for 255 passes 1 almost at once and is held there; 0.4 stays 0.4 and
    // -0.1 becomes 0.
    auto one = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
    return {one(c.r), one(c.g), one(c.b), one(c.a)};
}
}  // namespace

void ScreenBorder::ScreenBorderEffect(BorderEffectType kind) {
    // Counted before any check, so a call that shows nothing still counts. The kind is the index,
    // so its values must stay within 0 to 3.
    ++effects[static_cast<int>(kind)];
    auto* img = screenBorder ? screenBorder->getComponent<sd::ui::Image>() : nullptr;
    switch (kind) {
        case BorderEffectType::Red: {
            if (!img) return;
            // Towards (255, 0, 0): clamped at once to a full red that deepens over 0.2 s. The
            // pilot's flash setting tones it down (0: the border keeps its colour).
            const float flash =
                static_cast<float>(std::clamp(PlayerPrefs::Instance().flashEffects, 0.0, 1.0));
            const float keep = 1.0f - flash;
            Tweens::to(
                *screenBorder, [img] { return img->color(); },
                [img](Color c) { img->setColor(clamped(c)); },
                Color(255, 255 * keep, 255 * keep, 1), kRedSeconds)
                .onComplete([img] { img->setColor(Color::white()); });
            return;
        }
        case BorderEffectType::Green:
            return;
        case BorderEffectType::Sharke: {
            if (!screenBorder) return;
            if (hud) hud->setLocalEulerAngles({0, 0, 0});
            sd::ShakeDef def;
            def.duration = kShakeSeconds;
            // Scaled by the pilot's screen-shake setting; at 0 the border stays still.
            const float shake =
                static_cast<float>(std::clamp(PlayerPrefs::Instance().screenShake, 0.0, 1.0));
            if (shake <= 0.0f) return;
            def.strength = sd::Vec3{0.45f, 0.45f, 2} * shake;
            def.vibrato = 6;
            def.randomness = 40;
            def.fadeOut = false;
            // The two loops build on each other, so the final angles need not be 0; the callback
            // sets them back.
            Tweens::shakeRotation(*screenBorder, def)
                .setLoops(2, sd::LoopType::Incremental)
                .onComplete([this] {
                    if (hud) hud->setLocalEulerAngles({0, 0, 0});
                    if (screenBorder) screenBorder->setLocalEulerAngles({0, 0, 0});
                });
            return;
        }
        case BorderEffectType::Mini: {
            if (!screenBorder) return;
            // One second to zero width, then 0.8 s out to about 1.86, slow at first; the load
            // comes last, 1.8 s after the start.
            sd::Sequence s = Tweens::sequence(*screenBorder);
            s.append(Tweens::scaleX(*screenBorder, 0.0f, 1.0f));
            s.append(Tweens::scaleX(*screenBorder, 1.860758f, 0.8f).setEase(sd::Ease::InQuart));
            s.appendCallback([] { sd::SceneManager::load(RunState::kHomeScene); });
            return;
        }
    }
}

void ScreenBorder::showWaiBianKuang() {
    if (waiBiankuang) waiBiankuang->setActive(true);
}

void ScreenBorder::hideWaiBianKuang() {
    if (waiBiankuang) waiBiankuang->setActive(false);
}
