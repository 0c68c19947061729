/*
 * Clicks when the visible text has grown since the previous call, with at least kGap between
 * clicks.
 */
#include "game/narrative/TerminalVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"
#include "engine/tween/RichTextTyping.h"
#include "game/ship/AudioManger.h"

void TerminalVoice::typed(const std::string& s) {
    const int n = sd::richTextVisibleLength(s);
    const bool grew = n > shown_;
    // Stored on shrinking too, so text retyped after a clear counts as growth.
    shown_ = n;
    if (!grew) return;
    if (AudioManger::instance && !AudioManger::instance->isAudio) return;
    const double now = sd::Time::timeAsDouble();
    if (last_ >= 0.0 && now - last_ < kGap) return;
    last_ = now;
    ++clicks;
    if (voice && keyClip) voice->playOneShot(keyClip);
}
