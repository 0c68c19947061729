/*
 * Synthesises a set of effects and a music loop, plays effects on keys or calls, and draws the
 * waveform of the latest one. Each effect keeps its raw samples beside the playable clip, because
 * drawWave needs the samples. Voice ids of started effects collect in voices_; update discards
 * finished ones and onDisable stops the rest. Music is separate: it is switched by activating or
 * deactivating its entity.
 */
#include "samples/SoundBoard.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "samples/SampleKit.h"

namespace sd::samples {

using namespace palette;

std::vector<SoundEffect> SoundBoard::makeEffects() {
    std::vector<SoundEffect> fx;
    auto add = [&fx](std::string name, Synth::Samples s, Color c) {
        // The clip must be made before name and s are moved into the entry.
        auto clip = Synth::toClip(name, s);
        fx.push_back({std::move(name), std::move(s), std::move(clip), c});
    };
    add("激光",
        Synth::tone({.wave = Wave::Square,
                     .frequency = 1320,
                     .endFrequency = 220,
                     .seconds = 0.18f,
                     .volume = 0.35f}),
        kCyan);

    Synth::Samples boom = Synth::noise(0.7f, 0.6f, 7);
    Synth::applyEnvelope(boom, {0.002f, 0.25f, 0.25f, 0.3f});
    Synth::Samples thump = Synth::sweep(Wave::Sine, 140, 35, 0.7f, 0.6f);
    Synth::applyEnvelope(thump, {0.002f, 0.2f, 0.4f, 0.3f});
    // Both layers last 0.7 s, so the noise and the falling sine start and end together.
    add("爆炸", Synth::mix(boom, thump), kMagenta);

    add("金币",
        Synth::concat(Synth::tone({.wave = Wave::Square,
                                   .frequency = 988,
                                   .seconds = 0.07f,
                                   .volume = 0.3f,
                                   .envelope = {0.002f, 0.01f, 0.9f, 0.01f}}),
                      Synth::tone({.wave = Wave::Square,
                                   .frequency = 1319,
                                   .seconds = 0.25f,
                                   .volume = 0.3f,
                                   .envelope = {0.002f, 0.05f, 0.6f, 0.15f}})),
        kAmber);
    // At 200 beats per minute with two steps per beat, a step lasts 60 / 200 / 2 = 0.15 s; three
    // single notes and one of three steps make 0.9 s.
    add("升级",
        Synth::melody("C5 E5 G5 C6*3",
                      {.bpm = 200, .stepsPerBeat = 2, .wave = Wave::Square, .volume = 0.25f}),
        kGreen);
    add("警报", Synth::sweep(Wave::Saw, 440, 880, 0.5f, 0.25f), kViolet);
    return fx;
}

Synth::Samples SoundBoard::makeMusic() {
    // Keep both parts equal in length, or one would run on alone after the mix. Every bar adds up
    // to four steps, counting *2 as two: "G4*2 - -" is 2 + 1 + 1.
    const char* lead = "E4 G4 B4 G4 | A4 - G4 E4 | D4 F#4 A4 F#4 | G4*2 - - |";
    const char* bass = "E2*2 E3 -   | C3*2 C2 -  | D2*2 D3 -    | B1*2 B2 - |";
    Synth::Samples a = Synth::melody(lead, {.bpm = 112, .wave = Wave::Triangle, .volume = 0.25f});
    Synth::Samples b = Synth::melody(bass, {.bpm = 112, .wave = Wave::Square, .volume = 0.12f});
    return Synth::mix(a, b);
}

void SoundBoard::awake() {
    // Effects filled in before awake are kept.
    if (effects.empty()) effects = makeEffects();
}

void SoundBoard::play(int i) {
    if (i < 0 || i >= static_cast<int>(effects.size())) return;
    const SoundEffect& fx = effects[static_cast<std::size_t>(i)];
    // A zero result means there is no voice to track. The name, counter and waveform still update,
    // so the board responds even when no sound starts.
    if (int v = Audio::play(fx.clip, AudioGroup::Effects, 1.0f, false)) voices_.push_back(v);
    last_ = fx.name;
    ++played_;
    drawWave(fx.samples, fx.color);
}

void SoundBoard::toggleMusic() {
    if (Entity* m = music.get()) m->setActive(!m->activeSelf());
}

// Unlike toggleMusic, which flips the entity's own flag, this also takes its parents into account:
// under an inactive parent it reports false even when the flag is on.
bool SoundBoard::musicOn() const {
    const Entity* m = music.get();
    return m && m->activeInHierarchy();
}

// Asks Audio about each voice, as the list may hold ones that ended since the last update.
int SoundBoard::playingVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](int v) { return Audio::isPlaying(v); }));
}

void SoundBoard::update() {
    static constexpr Key keys[] = {Key::Q, Key::W, Key::E, Key::R, Key::T};
    for (int i = 0; i < 5; ++i)
        if (Input::getKeyDown(keys[i])) play(i);
    if (Input::getKeyDown(Key::M)) toggleMusic();
    std::erase_if(voices_, [](int v) { return !Audio::isPlaying(v); });
}

void SoundBoard::onDisable() {
    for (int v : voices_) Audio::stop(v);  // the effects end with the scene
    voices_.clear();
}

// Reduces the sound to at most 160 slices and draws the highest and lowest sample of each as two
// lines. With 8000 samples a slice covers 50. With 100 samples the slice size is held at 1 and the
// loop stops after 100 points, leaving the right part empty. Samples left over after the 160th
// slice are not drawn.
void SoundBoard::drawWave(const Synth::Samples& samples, Color color) {
    if (!waveHigh || !waveLow || samples.empty()) return;
    constexpr int kSlices = 160;
    std::vector<Vec3> high, low;
    const std::size_t per = std::max<std::size_t>(1, samples.size() / kSlices);
    for (int i = 0; i < kSlices; ++i) {
        const std::size_t from = static_cast<std::size_t>(i) * per;
        // Stops before an empty range, whose minimum and maximum could not be dereferenced.
        if (from >= samples.size()) break;
        const std::size_t to = std::min(samples.size(), from + per);
        auto [lo, hi] = std::minmax_element(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                            samples.begin() + static_cast<std::ptrdiff_t>(to));
        // Dividing by 159 rather than 160 puts the first point at -waveWidth / 2 and the last at
        // +waveWidth / 2.
        const float x = -waveWidth * 0.5f + waveWidth * static_cast<float>(i) / (kSlices - 1);
        // Clamping at zero keeps the upper line on or above the axis and the lower one on or below
        // it, even when a slice lies wholly on one side.
        high.push_back({x, std::max(*hi, 0.0f) * waveHeight, 0});
        low.push_back({x, std::min(*lo, 0.0f) * waveHeight, 0});
    }
    for (LineRenderer* line : {waveHigh, waveLow}) {
        line->setStartColor(color);
        line->setEndColor(color.withAlpha(0.35f));
    }
    waveHigh->setPositions(std::move(high));
    waveLow->setPositions(std::move(low));
}

}  // namespace sd::samples
