#pragma once
// The audio sample's sound desk: effects synthesised in code (played as one-shot voices in
// the effects group), a music loop on an AudioSource that plays while its Entity is active,
// and the waveform of the last sound drawn as a line. Keys Q W E R T play the effects, M
// switches the music.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

namespace sd {
class AudioClip;
class LineRenderer;
}  // namespace sd

namespace sd::samples {

struct SoundEffect {
    std::string name;
    Synth::Samples samples;
    std::shared_ptr<const AudioClip> clip;
    Color color;
};

class SoundBoard : public Behaviour {
public:
    /// The effects the sample offers, in button order.
    static std::vector<SoundEffect> makeEffects();
    /// The music loop (a melody over a bass line, seconds long enough to loop cleanly).
    static Synth::Samples makeMusic();

    std::vector<SoundEffect> effects;
    EntityRef music;  // the Entity with the looping AudioSource
    // The waveform display: the highest and the lowest sample of each slice of the sound.
    LineRenderer* waveHigh = nullptr;
    LineRenderer* waveLow = nullptr;
    float waveWidth = 14.0f;  // world units
    float waveHeight = 1.1f;  // world units for a full-scale sample

    void play(int effect);
    void toggleMusic();
    bool musicOn() const;
    /// Effect voices still sounding.
    int playingVoices() const;
    const std::string& lastPlayed() const { return last_; }
    int playedCount() const { return played_; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void drawWave(const Synth::Samples& samples, Color color);

    std::vector<int> voices_;
    std::string last_;
    int played_ = 0;
};

}  // namespace sd::samples
