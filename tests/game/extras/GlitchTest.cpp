// The glitch driver: the values it writes for its four properties, and the pilot's comfort
// settings on top (screen shake scales the jitter, the jump and the shake, flashing effects
// the colour drift; both at 0, or the driver off, disable the pass).
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/PostEffect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/extras/testnoise.h"
#include "game/profile/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {
namespace {

using Value = testnoise::Value;

void expectValue(const Value& got, const Value& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << "[" << i << "]";
}

TEST(GlitchValues, TheDriversFourPropertiesBecomeTheShadersParameters) {
    struct Case {
        float jitter;
        Value expected;
    };
    for (const Case& c : {Case{1.0f, {0.052f, 0, 0, 0}}, Case{0.0f, {0.002f, 1, 0, 0}},
                          Case{0.5f, {0.002f + 0.125f * 0.05f, 0.4f, 0, 0}}})
        expectValue(testnoise::shaderValues(c.jitter, 0, 0, 0, 0, 0).scanLineJitter, c.expected,
                    "_ScanLineJitter");
    const auto v = testnoise::shaderValues(0, 0.3f, 2.5f, 0.5f, 0.1f, 2.0);
    expectValue(v.verticalJump, {0.3f, 2.5f, 0, 0}, "_VerticalJump");
    EXPECT_FLOAT_EQ(v.horizontalShake, 0.1f);
    expectValue(v.colorDrift, {0.004f, static_cast<float>(2.0 * 606.11), 0, 0}, "_ColorDrift");
}

class GlitchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::resetShared();
        effect = std::make_shared<PostEffect>("AnalogGlitch");
        makeScene([this](Scene& s) {
            noise = &s.createEntity("故障").addComponent<testnoise>();
            noise->mmm = effect;
            noise->verticalJump = 0.5f;
            noise->horizontalShake = 0.5f;
        });
    }
    void TearDown() override {
        PlayerPrefs::resetShared();
        EngineFixture::TearDown();
    }
    std::shared_ptr<PostEffect> effect;
    testnoise* noise = nullptr;
};

TEST_F(GlitchTest, TheComfortSettingsScaleTheGlitchAndAtZeroSwitchItOff) {
    struct Case {
        double shake, flash;
        bool enabled;
        bool jitterAtRest, driftZero;
    };
    const Case cases[] = {
        {1, 1, true, false, false},
        {0, 1, true, true, false},  // no jitter, no jump, no shake; the colours still drift
        {1, 0, true, false, true},  // no colour drift
        {0, 0, false, true, true},  // nothing: the renderer skips the pass
    };
    for (const Case& c : cases) {
        PlayerPrefs::Instance().screenShake = c.shake;
        PlayerPrefs::Instance().flashEffects = c.flash;
        seconds(0.3f);  // the jitter and the drift are swinging by now
        EXPECT_EQ(effect->enabled(), c.enabled) << c.shake << "/" << c.flash;
        const Value jitter = effect->vector("_ScanLineJitter");
        EXPECT_EQ(jitter[0] == 0.002f && jitter[1] == 1.0f, c.jitterAtRest)
            << c.shake << "/" << c.flash;
        EXPECT_EQ(effect->getFloat("_HorizontalShake") == 0.0f, c.shake == 0) << c.shake;
        EXPECT_EQ(effect->vector("_VerticalJump")[0] == 0.0f, c.shake == 0) << c.shake;
        EXPECT_EQ(effect->vector("_ColorDrift")[0] == 0.0f, c.driftZero) << c.flash;
    }

    // Half the setting, half the shake.
    PlayerPrefs::Instance().screenShake = 0.5;
    PlayerPrefs::Instance().flashEffects = 1;
    frames(1);
    EXPECT_FLOAT_EQ(effect->getFloat("_HorizontalShake"), 0.5f * 0.5f * 0.2f);

    // Switched off, the driver leaves nothing on; switched on again it builds up from its
    // start values, as a new one would.
    noise->entity().setActive(false);
    EXPECT_FALSE(effect->enabled());
    seconds(0.2f);
    noise->entity().setActive(true);
    EXPECT_EQ(noise->scanLineJitter, 0.0f);
    EXPECT_TRUE(effect->enabled());
    seconds(0.6f);
    EXPECT_NEAR(noise->scanLineJitter, 1.0f, 0.02f);
    EXPECT_NEAR(noise->colorDrift, 0.084f, 0.01f);  // 0.6 s of the second's ease towards 0.1
}

}  // namespace
}  // namespace sd::test
