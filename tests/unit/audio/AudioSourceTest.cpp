// Sources that play while their Entity is active, the volume groups, and the backends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Runs AudioSource components against a NullAudioBackend, whose voices can be counted and whose
// volumes can be read back. A fixture test makes its sources with source(), moves time on with
// frames() or seconds(), then asks the source or the backend what is playing. Audio is static
// state shared by the tests, so SetUp installs a new backend with full volumes and TearDown shuts
// it down. The last test does without the fixture: it starts Audio itself under different drivers
// and looks at which backend it got.
class AudioSourceTest : public test::EngineFixture {
protected:
    // Borrowed: SetUp hands ownership to Audio, so this must not be used after Audio::shutdown().
    NullAudioBackend* backend = nullptr;
    std::shared_ptr<const AudioClip> music = Synth::toClip("music", Synth::melody("C4 E4 G4 C5"));
    std::shared_ptr<const AudioClip> blip = Synth::toClip("blip", Synth::tone({}));  // 0.2 s
    Scene* scene = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        auto b = std::make_unique<NullAudioBackend>();
        // Taken before the move below, which leaves b empty.
        backend = b.get();
        Audio::useBackend(std::move(b));
        Audio::setMasterVolume(1.0f);
        Audio::setGroupVolume(AudioGroup::Music, 1.0f);
        Audio::setGroupVolume(AudioGroup::Effects, 1.0f);
        scene = &makeScene();
    }
    void TearDown() override {
        // The base goes first, so whatever it tears down still finds the backend installed.
        EngineFixture::TearDown();
        Audio::shutdown();
    }
    AudioSource& source(AudioSourceDef def, bool active = true) {
        Entity& e = scene->createEntity("sound");
        // Set before the component is added, so a source meant to be inactive never sees an active
        // Entity.
        e.setActive(active);
        return e.addComponent<AudioSource>(std::move(def));
    }
};

}  // namespace

TEST_F(AudioSourceTest, PlaysWhileItsEntityIsActive) {
    AudioSource& bg = source({.clip = music, .loop = true, .group = AudioGroup::Music});
    frames(1);
    EXPECT_TRUE(bg.isPlaying());
    bg.entity().setActive(false);
    // No frame runs in between: deactivating silences the source at once.
    EXPECT_FALSE(bg.isPlaying());
    EXPECT_EQ(backend->playingCount(), 0);
    bg.entity().setActive(true);
    EXPECT_TRUE(bg.isPlaying());
    seconds(10.0f);  // a loop goes on past its length
    EXPECT_TRUE(bg.isPlaying());
    bg.entity().destroy();
    frames(1);
    EXPECT_EQ(backend->playingCount(), 0);
    // Two starts: the first activation and the reactivation. Going round the loop does not count
    // as a new start.
    EXPECT_EQ(backend->started(), 2);
}

TEST_F(AudioSourceTest, PlayOnEnableOffWaitsForPlayAndInactiveSourcesStaySilent) {
    AudioSource& over = source({.clip = blip, .playOnEnable = false}, false);
    frames(1);
    over.play();  // the Entity is inactive: nothing
    EXPECT_FALSE(over.isPlaying());
    over.entity().setActive(true);
    // The play() call made while inactive is not remembered, and with playOnEnable off activation
    // starts nothing.
    EXPECT_FALSE(over.isPlaying());
    over.play();
    EXPECT_TRUE(over.isPlaying());
    seconds(0.25f);  // a clip that does not loop ends by itself
    EXPECT_FALSE(over.isPlaying());
    over.play();
    over.play();  // restarts: still one voice
    EXPECT_EQ(backend->playingCount(), 1);
    over.setEnabled(false);
    EXPECT_FALSE(over.isPlaying());
}

TEST_F(AudioSourceTest, VolumesCombineAndFollowChanges) {
    AudioSource& bg =
        source({.clip = music, .loop = true, .volume = 0.8f, .group = AudioGroup::Music});
    AudioSource& fx = source({.clip = blip, .loop = true, .volume = 0.5f});
    frames(1);
    Audio::setMasterVolume(0.5f);
    Audio::setGroupVolume(AudioGroup::Music, 0.5f);
    // Finds a source's volume through its clip, trying voice numbers from 1 up to the number
    // started. This works because the two sources have different clips. The -1 for "not found"
    // equals no expected volume, so a missing voice fails the test.
    auto voiceVolume = [&](const AudioSource& s) {
        for (int v = 1; v <= backend->started(); ++v)
            if (backend->clip(v) == s.clip().get()) return backend->volume(v);
        return -1.0f;
    };
    // Master times group times the source's own volume: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(voiceVolume(bg), 0.5f * 0.5f * 0.8f);
    // A definition that names no group belongs to Effects, which is still at 1, so this gives
    // 0.25.
    EXPECT_FLOAT_EQ(voiceVolume(fx), 0.5f * 1.0f * 0.5f);
    bg.setVolume(0.4f);
    EXPECT_FLOAT_EQ(voiceVolume(bg), 0.5f * 0.5f * 0.4f);
    Audio::setGroupVolume(AudioGroup::Effects, 0.0f);
    EXPECT_FLOAT_EQ(voiceVolume(fx), 0.0f);
    Audio::setMasterVolume(7.0f);  // out of range is clamped
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1.0f);
    // Master is now 1 and Music still 0.5, so 1 * 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(Audio::effectiveVolume(AudioGroup::Music, 0.4f), 0.2f);
}

TEST_F(AudioSourceTest, OneShotsPlayToTheirEndAndStopWithTheEntity) {
    Audio::playOneShot(blip);
    EXPECT_EQ(backend->playingCount(), 1);
    seconds(0.25f);
    EXPECT_EQ(backend->playingCount(), 0);

    // Its own clip must not start, or it would be counted with the one-shots below.
    AudioSource& gun = source({.clip = music, .playOnEnable = false});
    frames(1);
    gun.playOneShot(blip);
    gun.playOneShot(blip, 0.5f);
    // Unlike play(), a second one-shot does not replace the first.
    EXPECT_EQ(backend->playingCount(), 2);
    gun.entity().setActive(false);
    EXPECT_EQ(backend->playingCount(), 0);
}

TEST(AudioBackends, AutoOpensTheDeviceOrFallsBackToSilence) {
    // The test main sets SDL_AUDIODRIVER=dummy: a device that opens and plays silently.
    Audio::start();
    std::string name = Audio::backend().name();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string(driver) == "dummy") {
        EXPECT_EQ(name, "sdl");
    }
    if (name == "sdl") {
        auto clip = Synth::toClip("t", Synth::tone({}));
        // Looping, so the voice cannot end by itself before the checks below. A number above 0
        // means that it was started.
        int v = Audio::play(clip, AudioGroup::Effects, 1.0f, true);
        EXPECT_GT(v, 0);
        EXPECT_TRUE(Audio::isPlaying(v));
        Audio::setVoiceVolume(v, 0.3f);
        Audio::stop(v);
        EXPECT_FALSE(Audio::isPlaying(v));
        // More voices than channels: the extra ones are dropped, never a crash.
        int played = 0;
        // The voices loop, so none ends and frees its channel while the others start. The earlier
        // voice was stopped, which leaves all 32 channels for this count.
        for (int i = 0; i < 40; ++i)
            played += Audio::play(clip, AudioGroup::Effects, 1.0f, true) > 0;
        EXPECT_EQ(played, 32);
    }
    Audio::shutdown();

    // A driver that does not exist: the silent backend, and a log line that says so.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must exist before start(), which writes the line looked for below.
    LogCapture log;
    Audio::start();
    EXPECT_STREQ(Audio::backend().name(), "null");
    EXPECT_TRUE(log.contains("音频设备无法打开"));
    Audio::shutdown();
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    AudioOptions silent;
    silent.backend = AudioBackendChoice::Null;
    silent.musicVolume = 0.25f;
    // Asking for the silent backend needs no failing driver, and start() also takes the group
    // volumes from the options.
    Audio::start(silent);
    EXPECT_STREQ(Audio::backend().name(), "null");
    EXPECT_FLOAT_EQ(Audio::groupVolume(AudioGroup::Music), 0.25f);
    Audio::shutdown();
}
