// The small visual effects on their own Entities: their timings through the simulated clock,
// the random picks that must never take the excluded value, and the readout's format.
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include "engine/animator/Animator.h"
#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/extras/BackGroupEffect.h"
#include "game/extras/DestoryEffect.h"
#include "game/extras/FPSshow.h"
#include "game/extras/RandomAnim.h"
#include "game/extras/RotateAdd.h"
#include "game/extras/StarBackLayer.h"
#include "game/extras/Time_Des.h"
#include "game/extras/starBack.h"
#include "tests/support/EngineFixture.h"
#include "tests/unit/render/RecordingRenderer.h"

namespace sd::test {
namespace {

// The name is what lets a test tell which of several identical images was picked.
Sprite dot(const std::string& name) {
    return Sprite::fromImage(Image(4, 4), 100, {0.5f, 0.5f}, name);
}

class EffectsTest : public EngineFixture {};

TEST_F(EffectsTest, ABurstPopsGrowsInPointSevenSecondsAndIsGoneAfterOnePointFive) {
    Entity* burst = nullptr;
    makeScene([&](Scene& s) {
        burst = &s.createEntity("burst");
        burst->addComponent<SpriteRenderer>(dot("ring"));
        burst->addComponent<DestoryEffect>();
    });
    frames(1);
    EXPECT_EQ(burst->localScale().x, 0.0f);  // nothing shows on its first frame
    seconds(0.75f);
    EXPECT_NEAR(burst->localScale().x, DestoryEffect::kScale, 1e-3f);
    EXPECT_TRUE(burst->activeSelf());
    // One frame, 0.75 s and 0.65 s come to just under the 1.5 s life, so the burst must still be
    // active and not yet fully faded.
    seconds(0.65f);  // about 1.42 s
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_GT(burst->getComponent<SpriteRenderer>()->color().a, 0.0f);
    // This brings the total to about 1.57 s, past the end.
    seconds(0.15f);
    EXPECT_FALSE(burst->activeSelf());

    // Shown again, it plays again from nothing.
    burst->setActive(true);
    frames(1);
    EXPECT_EQ(burst->localScale().x, 0.0f);
    // Longer than one whole life, but counted from the second showing: the effect has to restart
    // its clock when it is activated again.
    seconds(1.6f);
    EXPECT_FALSE(burst->activeSelf());
}

TEST_F(EffectsTest, TheGlowBreathesEveryOnePointThreeSecondsFromASmallGreyStart) {
    BackGroupEffect* glow = nullptr;
    makeScene([&](Scene& s) {
        Entity& e = s.createEntity("glow");
        e.addComponent<SpriteRenderer>();
        glow = &e.addComponent<BackGroupEffect>();
        glow->sprites = {dot("a"), dot("b"), dot("c"), dot("d"), dot("e")};
    });
    auto* look = glow->entity().getComponent<SpriteRenderer>();
    const std::string picked = look->sprite().name;
    EXPECT_NE(picked, "e");  // only the first four
    EXPECT_FALSE(picked.empty());
    float first = -1;
    // Steps one frame at a time to catch the very frame of the first breath, since the checks
    // below measure from it. A first of -1 means not seen yet, and 70 frames bound the wait.
    for (int f = 0; f < 70 && first < 0; ++f) {
        frames(1);
        if (glow->breaths == 1) first = Time::time();
    }
    ASSERT_GE(first, 0.0f);
    EXPECT_LE(first, 1.05f);
    EXPECT_NEAR(glow->entity().localScale().x, BackGroupEffect::kStartScale, 0.02f);
    EXPECT_NEAR(look->color().r, 0.4509804f, 1e-4f);
    // By 0.82 s the breath has reached full size and faded out, and it rests there until the next
    // one at 1.3 s.
    seconds(0.82f);
    EXPECT_NEAR(glow->entity().localScale().x, BackGroupEffect::kEndScale, 1e-3f);
    EXPECT_NEAR(look->color().a, 0.0f, 1e-3f);
    seconds(0.5f);  // 1.32 s after the first
    EXPECT_EQ(glow->breaths, 2);
    // The first breath is now 1.32 + 3.9 = 5.22 s ago, just past four periods (5.2 s), so four
    // more have followed it: five in all.
    seconds(1.3f * 3);
    EXPECT_EQ(glow->breaths, 5);
}

TEST_F(EffectsTest, TheSelfHidingObjectGoesAfterOneSecondAndTheSpinnerTurnsBySpeed) {
    Entity* hides = nullptr;
    Entity* spins = nullptr;
    makeScene([&](Scene& s) {
        hides = &s.createEntity("hides");
        hides->addComponent<Time_Des>();
        spins = &s.createEntity("spins");
        spins->addComponent<RotateAdd>().speed = -45.0f;
    });
    seconds(0.95f);
    EXPECT_TRUE(hides->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(hides->activeSelf());
    // The frames now add up to 0.95 + 0.1 + 0.95 = 2 s, so the spinner stands at -90 degrees,
    // expected as a signed angle and not as 270. The tolerance of 1 degree is about 0.02 s of
    // turning.
    seconds(0.95f);  // 2 s of frames
    EXPECT_NEAR(spins->localEulerAngles().z, -45.0f * 2.0f, 1.0f);
}

TEST_F(EffectsTest, TheEmotePickerNeverSetsTheRestingValue) {
    Animator* anim = nullptr;
    makeScene([&](Scene& s) { anim = &s.createEntity("robot").addComponent<Animator>(); });
    anim->addInteger("emjoyState");
    RandomAnim pick;
    std::set<int> seen;
    // With 300 draws, missing one of three values by chance is practically impossible. Comparing
    // the whole set shows both that 1, 2 and 3 all turn up and that 0 never does.
    for (int i = 0; i < 300; ++i) {
        pick.OnStateEnter(*anim);
        seen.insert(anim->getInteger("emjoyState"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

    struct Case {
        std::vector<int> ids;
        int expected;
    };
    // An empty list writes 0, a single id is taken as it is, and {0, 5} must give 5 each time
    // because 0 is left out of the draw.
    for (const Case& c : {Case{{}, 0}, Case{{7}, 7}, Case{{0, 5}, 5}}) {
        pick.m_stateIDArray = c.ids;
        // No case expects -1, so a call that wrote nothing would show up, even for the empty list.
        anim->setInteger("emjoyState", -1);
        pick.OnStateEnter(*anim);
        EXPECT_EQ(anim->getInteger("emjoyState"), c.expected) << c.ids.size();
    }
}

TEST_F(EffectsTest, TheReadoutShowsTheShortestFormOfTheRate) {
    EXPECT_EQ(FPSshow::line(60.0f), "FPS: 60");
    EXPECT_EQ(FPSshow::line(59.5f), "FPS: 59.5");
    // Floats near 33 lie about 0.000004 apart, so a shorter text would read back as a different
    // value; 60 and 59.5 need no more digits than they show.
    EXPECT_EQ(FPSshow::line(1.0f / 0.03f), "FPS: 33.333336");
}

TEST_F(EffectsTest, StarLayersSlideAtTheirOwnRateAndWrapRoundTheCamera) {
    // Offsets from the camera run from -5 up to but not including 5 across, and from -3 to 3 in
    // height.
    const Vec2 box{10, 6};
    struct Case {
        float parallax;
        Vec2 camera;
        Vec2 expected;  // relative to the camera
    };
    // The expected offset is the home minus the camera times (1 - parallax), wrapped into the box.
    // At 0.5 with the camera at (3, 2), x is 1 - 1.5 = -0.5 and y is 1 - 1 = 0.
    const Case cases[] = {
        {1.0f, {3, 2}, {1, 1}},      // stays on the screen
        {0.0f, {3, 2}, {-2, -1}},    // stays in the world
        {0.5f, {3, 2}, {-0.5f, 0}},  // half way
        {0.0f, {4, 0}, {-3, 1}},     // wraps in from the other side (1 - 4 = -3 fits)
        {0.0f, {7, 0}, {4, 1}},      // 1 - 7 = -6 wraps to 4
    };
    for (const Case& c : cases) {
        const Vec2 p = StarBackLayer::placeOf({1, 1}, c.camera, c.parallax, box);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.parallax << " " << c.camera.x;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.parallax << " " << c.camera.x;
        EXPECT_GE(p.x, -box.x / 2);
        EXPECT_LT(p.x, box.x / 2);
    }

    // Drawn through a camera: each star where the rule puts it, in its own look.
    Entity* cam = nullptr;
    StarBackLayer* layer = nullptr;
    makeScene([&](Scene& s) {
        cam = &s.createEntity("camera");
        cam->addComponent<Camera>().setOrthographicSize(10);
        layer = &s.createEntity("layer").addComponent<StarBackLayer>();
        layer->parallax = 0.75f;
        layer->box = {40, 20};
        layer->count = 30;
        layer->sprites = {dot("a"), dot("b"), dot("c")};
    });
    frames(1);
    ASSERT_EQ(layer->homes.size(), 30u);
    ASSERT_EQ(layer->looks.size(), 30u);
    // Each look is an index into the three sprites, so it must stay within 0 to 2.
    for (int look : layer->looks) {
        EXPECT_GE(look, 0);
        EXPECT_LT(look, 3);
    }
    Camera* camera = cam->getComponent<Camera>();
    // The last position lies far out: at parallax 0.75 the layer has slid 435 * 0.25 = 108.75
    // units, more than two box widths of 40, so a single wrap step would not be enough.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{2, -1, 0}, Vec3{435, -12, 0}}) {
        cam->setPosition(at);
        test::RecordingRenderer r;
        layer->drawWorld(r, *camera);
        // Without any quads the loop below would check nothing and pass.
        ASSERT_FALSE(r.quads.empty()) << at.x;
        // Every star drawn is at its rule's place (culled ones are off the view).
        std::vector<Vec2> expected;
        for (const Vec2& home : layer->homes) {
            // placeOf answers relative to the camera, so the camera's position is added back
            // before projecting to the screen.
            const Vec2 p =
                Vec2{at.x, at.y} + StarBackLayer::placeOf(home, {at.x, at.y}, 0.75f, {40, 20});
            const Vec3 screen = camera->worldToScreen({p.x, p.y, 0});
            expected.push_back({screen.x, screen.y});
        }
        // Matching goes one way only, from drawn quads to expected places, and it uses positions
        // because a quad does not say which star it came from.
        for (const QuadDraw& q : r.quads) {
            bool found = false;
            for (const Vec2& e : expected)
                found = found || (std::fabs(e.x - q.position.x) < 0.01f &&
                                  std::fabs(e.y - q.position.y) < 0.01f);
            EXPECT_TRUE(found) << at.x;
        }
    }
}

}  // namespace
}  // namespace sd::test
