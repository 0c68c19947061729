/*
 * Generates sounds as float buffers. noise(), sweep() and melody() describe what they need as
 * ToneDefs and go through tone(), which asks ToneCache and runs computeTone() only when no stored
 * copy is found. computeTone() fills the raw wave and then shapes it with applyEnvelope(). Because
 * results may come from disk, a change to the samples computeTone() yields must go with a new
 * kFormat in ToneCache.cpp, or old tones keep coming back.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/ToneCache.h"

namespace sd {

namespace {

// xorshift32: tiny, and the same sequence everywhere.
struct NoiseSource {
    std::uint32_t state;
    // Xorshift never leaves state 0, so a zero seed is replaced; otherwise the noise would be a
    // constant -1.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483647.5f - 1.0f;
    }
};

// The triangle rises from -1 at phase 0 to 1 at 0.5 and falls back, passing 0 at 0.25 and 0.75.
// Noise has no phase and is made in computeTone(), so its case here only completes the switch.
float waveAt(Wave w, double phase, float duty) {  // phase in [0, 1)
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Noise:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace

std::size_t Synth::sampleCount(float seconds) {
    // Written as a negated test so that NaN gives 0 as well. A length of 0.15 s gives 6615
    // samples.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * SampleRate));
}

Synth::Samples Synth::tone(const ToneDef& def) {
    return detail::ToneCache::tone(def, [&def] { return computeTone(def); });
}

void Synth::setDiskCache(std::filesystem::path folder) {
    detail::ToneCache::setFolder(std::move(folder));
}

Synth::Samples Synth::computeTone(const ToneDef& def) {
    std::size_t n = sampleCount(def.seconds);
    Samples out(n);
    if (def.wave == Wave::Noise) {
        NoiseSource src(def.seed);
        for (auto& s : out) s = src.next() * def.volume;
    } else {
        // The floor of 1 Hz keeps the ratio f1 / f0 below finite. An endFrequency of 0 or less
        // means no glide.
        double f0 = std::max(1.0f, def.frequency);
        double f1 = def.endFrequency > 0.0f ? def.endFrequency : f0;
        double phase = 0.0;
        const bool glide = f1 != f0;
        for (std::size_t i = 0; i < n; ++i) {
            // A steady tone needs no pow per sample (most of the game's sounds are steady).
            double f = f0;
            if (glide) {
                // t reaches exactly 1 on the last sample, and a single-sample tone avoids 0 / 0.
                // The glide is even in pitch, not in Hz: from 880 to 220 the midpoint is 880 ×
                // 0.25^0.5 = 440.
                const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
                f = f0 * std::pow(f1 / f0, t);
            }
            out[i] = waveAt(def.wave, phase, def.duty) * def.volume;
            // Adding up the phase, instead of deriving it from i, keeps the wave continuous while
            // f changes. The wrap below holds it in the [0, 1) that waveAt() expects.
            phase += f / SampleRate;
            phase -= std::floor(phase);
        }
    }
    applyEnvelope(out, def.envelope);
    return out;
}

Synth::Samples Synth::noise(float seconds, float volume, std::uint32_t seed) {
    ToneDef d;
    d.wave = Wave::Noise;
    d.seconds = seconds;
    d.volume = volume;
    d.seed = seed;
    // A flat envelope: full level from the first sample to the last, with no fades.
    d.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return tone(d);
}

Synth::Samples Synth::sweep(Wave wave, float fromHz, float toHz, float seconds, float volume) {
    ToneDef d;
    d.wave = wave;
    d.frequency = fromHz;
    d.endFrequency = toHz;
    d.seconds = seconds;
    d.volume = volume;
    d.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return tone(d);
}

Synth::Samples Synth::silence(float seconds) {
    return Samples(sampleCount(seconds), 0.0f);
}

// Times become sample counts, and only the release is cut to the sound's length; an attack longer
// than the sound never reaches full level. Halfway through the decay to a sustain of 0.8 the level
// is 0.9. With a or d at 0 its branch is never entered, so nothing divides by zero.
void Synth::applyEnvelope(Samples& s, const Envelope& e) {
    const double n = static_cast<double>(s.size());
    const double a = std::max(0.0, static_cast<double>(e.attack)) * SampleRate;
    const double d = std::max(0.0, static_cast<double>(e.decay)) * SampleRate;
    const double r = std::min(n, std::max(0.0, static_cast<double>(e.release)) * SampleRate);
    const double sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double x = static_cast<double>(i);
        double level;
        if (x < a)
            level = x / a;
        else if (x < a + d)
            level = 1.0 - (1.0 - sustain) * (x - a) / d;
        else
            level = sustain;
        double fromEnd = n - 1.0 - x;
        // The release multiplies whatever level the earlier stages give, so it may overlap them.
        // fromEnd is 0 at the last sample, which therefore ends in silence.
        if (r > 0.0 && fromEnd < r) level *= fromEnd / r;
        s[i] = static_cast<float>(s[i] * level);
    }
}

// Sums are not limited here and may leave -1..1; clipping happens when the clip is made.
Synth::Samples Synth::mix(const Samples& a, const Samples& b) {
    Samples out(std::max(a.size(), b.size()), 0.0f);
    for (std::size_t i = 0; i < a.size(); ++i) out[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i) out[i] += b[i];
    return out;
}

Synth::Samples Synth::concat(const Samples& a, const Samples& b) {
    Samples out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void Synth::gain(Samples& s, float factor) {
    for (auto& v : s) v *= factor;
}

float Synth::noteFrequency(std::string_view note) {
    // Counted from C because octave numbers change at C, not at A.
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    auto bad = [&] { throw std::invalid_argument("\"" + std::string(note) + "\" is not a note"); };
    if (note.size() < 2) bad();
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') bad();
    int s = semitone[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++s;
        ++i;
    } else if (note[i] == 'b') {
        --s;
        ++i;
    }
    // Exactly one octave digit must remain. The length is tested first, so "C#" fails before
    // note[i] is read past the end.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') bad();
    int octave = note[i] - '0';
    // A4 gives 12 × 5 + 9 = 69, hence 440 Hz. "Cb4" has s = -1 and gives 59, the same as B3.
    int midi = 12 * (octave + 1) + s;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

Synth::Samples Synth::melody(std::string_view pattern, const MelodyDef& def) {
    if (!(def.bpm > 0.0f) || def.stepsPerBeat < 1)
        throw std::invalid_argument("melody: bpm and stepsPerBeat must be positive");
    const double stepSeconds = 60.0 / (static_cast<double>(def.bpm) * def.stepsPerBeat);
    struct Step {
        float hz;  // 0 = rest
        int steps;
    };
    std::vector<Step> steps;
    std::size_t pos = 0;
    int index = 0;
    while (pos < pattern.size()) {
        while (pos < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[pos])))
            ++pos;
        std::size_t end = pos;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end])))
            ++end;
        std::string_view tok = pattern.substr(pos, end - pos);
        pos = end;
        if (tok.empty() || tok == "|") continue;
        // Numbers the tokens from 1 for error messages: bar lines are not counted, and a held note
        // counts once.
        ++index;
        if (tok == "-" || tok == ".") {
            steps.push_back({0.0f, 1});
            continue;
        }
        int hold = 1;
        std::string_view name = tok;
        if (auto star = tok.find('*'); star != std::string_view::npos) {
            name = tok.substr(0, star);
            std::string_view count = tok.substr(star + 1);
            hold = 0;
            for (char c : count) {
                // The limit is tested before each further digit, so hold cannot pass 649 and the
                // int cannot overflow. "G4*" and "G4*0" leave 0 and are rejected below.
                if (c < '0' || c > '9' || hold > 64) {
                    hold = 0;
                    break;
                }
                hold = hold * 10 + (c - '0');
            }
            if (hold < 1)
                throw std::invalid_argument("melody: step " + std::to_string(index) + " \"" +
                                            std::string(tok) + "\": bad hold count");
        }
        try {
            steps.push_back({noteFrequency(name), hold});
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("melody: step " + std::to_string(index) + ": " + e.what());
        }
    }
    int total = 0;
    for (const Step& s : steps) total += s.steps;
    Samples out(static_cast<std::size_t>(std::lround(total * stepSeconds * SampleRate)), 0.0f);
    int at = 0;
    for (const Step& s : steps) {
        // Both edges are rounded from the step number, so errors do not add up and the last note
        // ends at out.size(). At 130 bpm with 2 steps per beat a step is 10176.92 samples: step 7
        // begins at 71238, where adding rounded steps would give 71239.
        std::size_t begin = static_cast<std::size_t>(std::lround(at * stepSeconds * SampleRate));
        std::size_t end =
            static_cast<std::size_t>(std::lround((at + s.steps) * stepSeconds * SampleRate));
        at += s.steps;
        // A rest keeps the zeros `out` was filled with; `at` has already moved on.
        if (s.hz <= 0.0f) continue;
        ToneDef d;
        d.wave = def.wave;
        d.frequency = s.hz;
        d.volume = def.volume;
        d.envelope = def.envelope;
        d.seconds = static_cast<float>(static_cast<double>(end - begin) / SampleRate);
        Samples note = tone(d);
        // The length passed through a float and was rounded again in sampleCount(), so the copy is
        // bounded by both buffers.
        for (std::size_t i = 0; i < note.size() && begin + i < out.size(); ++i)
            out[begin + i] += note[i];
    }
    return out;
}

std::shared_ptr<const AudioClip> Synth::toClip(std::string name, const Samples& samples) {
    return AudioClip::fromFloats(std::move(name), samples, SampleRate);
}

}  // namespace sd
