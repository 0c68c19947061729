#pragma once
// Sounds made in code: tones, noise and sweeps shaped by an envelope for short effects, and
// simple music loops from note patterns. Everything is mono float samples in -1..1 at
// 44100 Hz until toClip() turns them into a clip. Deterministic: the same call gives the same
// samples in every run (noise comes from its own seeded generator, not from sd::Random).
//
//   auto laser = Synth::toClip("laser", Synth::tone({.wave = Wave::Square, .frequency = 880,
//                                                    .endFrequency = 220, .seconds = 0.15f}));
//   auto theme = Synth::toClip("theme", Synth::melody("C4 E4 G4 E4 | A3*2 - -", {.bpm = 100}));
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

class AudioClip;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain is a level 0..1. The release ends the sound:
/// it takes the last `release` seconds of its length.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

struct ToneDef {
    Wave wave = Wave::Sine;
    /// Hz at the start; with endFrequency > 0 the pitch glides (exponentially) to it.
    float frequency = 440.0f;
    float endFrequency = 0.0f;
    float seconds = 0.2f;
    /// Peak level 0..1.
    float volume = 0.5f;
    Envelope envelope{};
    /// Fraction of a square wave's period spent high.
    float duty = 0.5f;
    /// Noise seed (Wave::Noise).
    std::uint32_t seed = 1;
};

struct MelodyDef {
    float bpm = 120.0f;
    /// Steps (pattern tokens) per beat: 2 makes each token an eighth note.
    int stepsPerBeat = 2;
    Wave wave = Wave::Triangle;
    float volume = 0.3f;
    Envelope envelope{0.01f, 0.08f, 0.6f, 0.04f};
};

class Synth {
public:
    static constexpr int SampleRate = 44100;
    using Samples = std::vector<float>;

    static Samples tone(const ToneDef& def);
    static Samples noise(float seconds, float volume, std::uint32_t seed = 1);
    static Samples sweep(Wave wave, float fromHz, float toHz, float seconds, float volume);
    static Samples silence(float seconds);
    /// Multiplies by the envelope (in place).
    static void applyEnvelope(Samples& samples, const Envelope& envelope);
    /// Sum, as long as the longer one.
    static Samples mix(const Samples& a, const Samples& b);
    static Samples concat(const Samples& a, const Samples& b);
    /// Multiplies every sample.
    static void gain(Samples& samples, float factor);

    /// A pattern of whitespace-separated steps: a note ("C4", "F#3", "Bb5"), optionally held
    /// for several steps ("G4*3"), or a rest ("-" or "."); "|" bar lines are ignored. The
    /// result lasts exactly steps × 60 / (bpm × stepsPerBeat) seconds, so it loops cleanly.
    /// A bad token throws std::invalid_argument naming it.
    static Samples melody(std::string_view pattern, const MelodyDef& def = {});
    /// Frequency in Hz of a note name ("A4" = 440); throws std::invalid_argument if not one.
    static float noteFrequency(std::string_view note);

    /// Number of samples for a length in seconds.
    static std::size_t sampleCount(float seconds);
    static std::shared_ptr<const AudioClip> toClip(std::string name, const Samples& samples);

    /// Keeps computed tones in `folder` (created on first write) and reads them back on later
    /// starts, keyed by their definitions; empty (the default) computes every time.
    static void setDiskCache(std::filesystem::path folder);

private:
    static Samples computeTone(const ToneDef& def);
};

}  // namespace sd
