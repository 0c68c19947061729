// The walking figure and the audio manager's switches, each on a scene of its own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animator/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiFactory.h"
#include "game/ship/AudioManger.h"
#include "game/ship/Spaceman.h"
#include "tests/support/EngineFixture.h"

namespace {

using sd::Entity;
using sd::InputInjector;
using sd::Key;
using sd::Vec3;

// Tests two components, each on a small scene built for it in SetUp. The walking figure is driven
// by injected key presses and judged, after some time has run, by its position and its animator's
// "run" flag. The audio manager is driven by direct calls and judged by which source entities are
// active and by how many sounds a silent backend was asked to start. Both fixtures run the base
// SetUp first and clear the shared input or audio state again in TearDown.
class SpacemanTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Input is shared by the whole process, so a key left down by one test would move the
        // figure in the next. It is therefore cleared here and in TearDown.
        sd::Input::reset();
        makeScene([this](sd::Scene& s) {
            Entity& canvas = sd::ui::UiFactory::canvas(s);
            sd::ui::Joystick& stick = sd::ui::UiFactory::joystick(canvas, {});
            figure = &s.createEntity("行走小人");
            figure->addComponent<sd::Animator>().addBool("run");
            man = &figure->addComponent<Spaceman>();
            // The stick stays at rest in this test; the movement comes from the D and W keys.
            man->fixedJoystick = &stick;
            man->speed = 2;
        });
    }
    void TearDown() override {
        sd::Input::reset();
        EngineFixture::TearDown();
    }
    bool running() const { return figure->getComponent<sd::Animator>()->getBool("run"); }
    Entity* figure = nullptr;
    Spaceman* man = nullptr;
};

TEST_F(SpacemanTest, ItWalksOnlyWithBothAxesOffCentre) {
    InputInjector::keyDown(Key::D);  // exactly horizontal: no step, the flag untouched
    seconds(0.5f);
    EXPECT_EQ(figure->position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(running());

    InputInjector::keyDown(Key::W);
    seconds(1.0f);
    EXPECT_TRUE(running());
    // At speed 2 a second of diagonal walking covers 2 in total, about 1.41 along each axis. The
    // tolerance of 0.05 leaves room for the frame in which the walk begins.
    const float leg = 2.0f * std::sqrt(0.5f);  // each axis of a normalised diagonal
    EXPECT_NEAR(figure->position().x, leg, 0.05f);
    EXPECT_NEAR(figure->position().y, leg, 0.05f);

    InputInjector::keyUp(Key::D);  // one axis centred: it stops but the flag stays
    // Taken after the key is released but before another frame runs, so even one extra step would
    // show as a difference.
    const Vec3 at = figure->position();
    seconds(0.3f);
    EXPECT_EQ(figure->position(), at);
    EXPECT_TRUE(running());
    InputInjector::keyUp(Key::W);
    // With both axes centred the flag is cleared, unlike above, where one key was still held.
    frames(2);
    EXPECT_FALSE(running());
}

class AudioMangerTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto b = std::make_unique<sd::NullAudioBackend>();
        // The plain pointer must be taken before the move below hands the backend over to Audio.
        device = b.get();
        sd::Audio::useBackend(std::move(b));
        auto tone = sd::Synth::toClip("t", sd::Synth::tone({}));
        makeScene([this, tone](sd::Scene& s) {
            Entity& e = s.createEntity("AudioManger");
            audio = &e.addComponent<AudioManger>();
            auto source = [&](const char* name, bool loop, bool onEnable) {
                // The sources sit on child entities of the manager, so each can be switched on and
                // off separately.
                return &s.createEntity(name, &e).addComponent<sd::AudioSource>(
                    sd::AudioSourceDef{.clip = tone, .loop = loop, .playOnEnable = onEnable});
            };
            audio->backGroupAudio = source("背景音乐", true, true);
            audio->buttonAudio = source("按钮音效", false, false);
            audio->overAudio = source("结束音效", false, false);
            audio->xianzhiAudio = source("限制音乐", true, true);
            // Starts with only the normal theme active, the same state that changeBackAudio_normal
            // leaves.
            audio->xianzhiAudio->entity().setActive(false);
            audio->clips.hit = tone;
        });
        frames(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Takes down the backend installed in SetUp, so device must not be used after this.
        sd::Audio::shutdown();
    }
    static bool on(sd::AudioSource* s) { return s->entity().activeSelf(); }
    AudioManger* audio = nullptr;
    sd::NullAudioBackend* device = nullptr;  // what reaches the speakers
};

TEST_F(AudioMangerTest, TheSwitchesTurnTheirSourcesAndTheEffectsFollowTheSoundSwitch) {
    EXPECT_EQ(AudioManger::instance, audio);
    audio->changeBackAudio_xianzhi();
    EXPECT_TRUE(on(audio->xianzhiAudio));
    EXPECT_FALSE(on(audio->backGroupAudio));
    audio->changeBackAudio_normal();
    EXPECT_FALSE(on(audio->xianzhiAudio));
    EXPECT_TRUE(on(audio->backGroupAudio));

    // The background theme may have started already, so only the increase from this point counts.
    const int before = device->started();
    audio->playHit();
    EXPECT_EQ(device->started(), before + 1);
    audio->StopAudio();
    // The limit theme is not in this list because the switch back to the normal one has already
    // turned it off.
    for (auto* s : {audio->backGroupAudio, audio->buttonAudio, audio->overAudio})
        EXPECT_FALSE(on(s));
    audio->playHit();
    EXPECT_EQ(device->started(), before + 1);  // silent while switched off

    // With the sound off, neither theme nor the game-over sound comes back on by itself.
    audio->changeBackAudio_xianzhi();
    EXPECT_FALSE(on(audio->xianzhiAudio));
    audio->changeBackAudio_normal();
    EXPECT_FALSE(on(audio->backGroupAudio));
    audio->playOverAudio();
    EXPECT_FALSE(on(audio->overAudio));

    // Switching the sound on activates the game-over source as well; whether it plays is checked
    // only after playOverAudio.
    audio->StartAudio();
    for (auto* s : {audio->backGroupAudio, audio->buttonAudio, audio->overAudio})
        EXPECT_TRUE(on(s));
    audio->playOverAudio();
    EXPECT_TRUE(audio->overAudio->isPlaying());
}

}  // namespace
