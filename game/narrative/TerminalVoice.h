#pragma once
// The keys of a terminal: a short click each time its typed text grows by a character, no
// closer together than kGap, silent while the sound switch is off.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class AudioSource;
}  // namespace sd

class TerminalVoice : public sd::Behaviour {
public:
    static constexpr float kGap = 0.045f;  // seconds

    /// The text being typed has become `s`.
    void typed(const std::string& s);

    sd::AudioSource* voice = nullptr;
    std::shared_ptr<const sd::AudioClip> keyClip;
    /// Clicks played so far.
    int clicks = 0;

private:
    int shown_ = 0;
    double last_ = -1.0;
};
