// Sounds made in code: lengths, levels, pitch, determinism, note patterns, WAV files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using namespace sd;

namespace {

// Rising zero crossings: about the frequency times the length.
int risingCrossings(const Synth::Samples& s, std::size_t from, std::size_t to) {
    int n = 0;
    // Counts each step from below zero to zero or above, which a plain wave makes once a period.
    // Silence adds nothing. The loop begins at from + 1 because it looks back one sample.
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return n;
}

// The largest distance from zero, on either side; 0 for an empty list.
float peakOf(const Synth::Samples& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

}  // namespace

TEST(Synth, TonesHaveTheirLengthLevelAndPitch) {
    struct Case {
        Wave wave;
        float hz;
        float seconds;
        float volume;
    };
    const Case cases[] = {
        {Wave::Sine, 440, 0.5f, 0.5f},
        {Wave::Square, 220, 0.25f, 0.3f},
        {Wave::Triangle, 1000, 0.1f, 0.8f},
        {Wave::Saw, 110, 1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        ToneDef d;
        d.wave = c.wave;
        d.frequency = c.hz;
        d.seconds = c.seconds;
        d.volume = c.volume;
        // Full sustain lets the body reach the volume asked for, while the 0.01 s ramps bring both
        // ends down to zero.
        d.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
        Synth::Samples s = Synth::tone(d);
        // 0.5 s at 44100 Hz is 22050 samples. Rounding is needed because a float such as 0.1f is
        // not exact.
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
        EXPECT_NEAR(peakOf(s), c.volume, c.volume * 0.02f);
        // For the sine, 440 * 0.5 = 220 crossings; the tolerance covers partial periods at the
        // ends.
        EXPECT_NEAR(risingCrossings(s, 0, s.size()), c.hz * c.seconds, 2.0);
        EXPECT_EQ(s.front(), 0.0f);  // the envelope starts and ends in silence
        EXPECT_NEAR(s.back(), 0.0f, 1e-6f);
    }
    // The envelope's sustain level sets the body of the sound.
    ToneDef held;
    held.seconds = 0.4f;
    held.volume = 1.0f;
    held.envelope = {0.0f, 0.1f, 0.25f, 0.0f};
    Synth::Samples h = Synth::tone(held);
    // 8820 samples are 0.2 s, well past the 0.1 s decay, so only the sustained part is measured.
    // The start is louder and would hide it.
    EXPECT_NEAR(peakOf(Synth::Samples(h.begin() + 8820, h.end())), 0.25f, 0.01f);
}

TEST(Synth, SweepsGlideAndNoiseIsSeeded) {
    Synth::Samples up = Synth::sweep(Wave::Sine, 200, 1600, 1.0f, 0.5f);
    std::size_t q = up.size() / 8;
    int low = risingCrossings(up, 0, q);
    int high = risingCrossings(up, up.size() - q, up.size());
    // The pitch rises eightfold from 200 to 1600 Hz, but each eighth already covers part of the
    // glide, so only a factor of five is asked for.
    EXPECT_GT(high, 5 * low);

    Synth::Samples a = Synth::noise(0.2f, 0.5f, 7);
    Synth::Samples b = Synth::noise(0.2f, 0.5f, 7);
    // Differs from the other two in its seed alone.
    Synth::Samples c = Synth::noise(0.2f, 0.5f, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LE(peakOf(a), 0.5f);
    // Random samples come close to the volume but need not hit it exactly.
    EXPECT_GT(peakOf(a), 0.45f);
}

TEST(Synth, SameCallsGiveTheSameBytes) {
    auto make = [] {
        ToneDef d;
        d.wave = Wave::Square;
        d.frequency = 880;
        d.endFrequency = 220;
        d.seconds = 0.15f;
        // The chain runs through tone, noise, mix, melody and concat, so a result that varies in
        // any of them shows up in the final samples.
        Synth::Samples s = Synth::mix(Synth::tone(d), Synth::noise(0.1f, 0.2f, 3));
        return Synth::toClip("shot", Synth::concat(s, Synth::melody("C4 E4 G4*2", {})));
    };
    auto x = make();
    auto y = make();
    EXPECT_EQ(x->samples(), y->samples());
    // An id belongs to one clip object, so equal contents still get different ids.
    EXPECT_NE(x->id(), y->id());
}

TEST(Synth, MelodiesLastTheirStepsAndLoopCleanly) {
    MelodyDef def;
    def.bpm = 120;
    def.stepsPerBeat = 2;  // a step is 0.25 s
    // A4, a rest, E5 for two steps and a rest make 1 + 1 + 2 + 1 = 5 steps; the bar line takes no
    // time. At 0.25 s each that is 55125 samples.
    Synth::Samples m = Synth::melody("A4 - | E5*2 .", def);
    EXPECT_EQ(m.size(), static_cast<std::size_t>(5 * 0.25 * 44100));
    std::size_t step = m.size() / 5;
    EXPECT_NEAR(risingCrossings(m, 0, step), 440 * 0.25, 3);
    EXPECT_EQ(peakOf(Synth::Samples(m.begin() + step, m.begin() + 2 * step)), 0.0f);  // rest
    // E5*2 fills the third and fourth steps, hence 0.5 s.
    EXPECT_NEAR(risingCrossings(m, 2 * step, 4 * step), Synth::noteFrequency("E5") * 0.5, 3);
    EXPECT_EQ(m.front(), 0.0f);
    EXPECT_EQ(m.back(), 0.0f);

    EXPECT_FLOAT_EQ(Synth::noteFrequency("A4"), 440.0f);
    EXPECT_NEAR(Synth::noteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(Synth::noteFrequency("A#3"), Synth::noteFrequency("Bb3"));
    // Each bad note follows a good C4, so the error must name step 2, counted from 1. Wrong
    // letters, missing or too high octaves and broken lengths all have to throw.
    for (const char* bad : {"H4", "C", "C9", "C#", "Cx4", "C4*0", "C4*x", "C4*"}) {
        try {
            Synth::melody(std::string("C4 ") + bad, def);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("step 2"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, ClipsClampAndRoundTripThroughWav) {
    auto loud = AudioClip::fromFloats("loud", {0.0f, 2.0f, -3.0f, 0.5f});
    // Full scale is 32767 on both sides, so -3 becomes -32767 and not -32768. 0.5 * 32767 =
    // 16383.5, which rounds to 16384.
    EXPECT_EQ(loud->samples(), (std::vector<std::int16_t>{0, 32767, -32767, 16384}));
    EXPECT_FLOAT_EQ(loud->peak(), 1.0f);

    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("sd_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto clip = Synth::toClip("beep", Synth::tone({}));
    ASSERT_TRUE(clip->saveWav((dir / "beep.wav").string()));
    auto back = AudioClip::loadWav((dir / "beep.wav").string());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value()->samples(), clip->samples());
    // The loaded clip is named after its file, not after the clip that was saved.
    EXPECT_EQ(back.value()->name(), "beep.wav");

    // Other rates and stereo are converted to 44100 Hz, channels kept.
    std::vector<std::int16_t> stereo(22050 * 2, 1000);
    // 22050 frames of two channels at 22050 Hz last one second, and the conversion must keep that
    // length.
    AudioClip half("half", stereo, 2, 22050);
    ASSERT_TRUE(half.saveWav((dir / "half.wav").string()));
    auto up = AudioClip::loadWav((dir / "half.wav").string());
    ASSERT_TRUE(up.ok()) << up.error();
    EXPECT_EQ(up.value()->channels(), 2);
    EXPECT_NEAR(up.value()->durationSeconds(), 1.0, 0.01);

    std::ofstream(dir / "junk.wav") << "not a wav";
    auto junk = AudioClip::loadWav((dir / "junk.wav").string());
    // A bad file comes back as a failed result with the file's name in its error, not as an
    // exception.
    EXPECT_FALSE(junk.ok());
    EXPECT_NE(junk.error().find("junk.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}
