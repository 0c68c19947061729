// The homing projectile: it turns toward its target at a limited rate, its velocity follows
// the new heading, and it removes itself once the target lies less than a unit ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ship/TrackBullet.h"
#include "tests/support/EngineFixture.h"

namespace {

using sd::Entity;
using sd::Vec3;

class TrackBulletTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeScene([this](sd::Scene& s) {
            target = &s.createEntity("目标");
            target->setPosition({30, 0, 0});  // to the right of a projectile heading up
            Entity& e = s.createEntity("追踪弹");
            bullet = &e.addComponent<TrackBullet>();
            bullet->target = sd::EntityRef::forFlight(target);
        });
    }
    float heading() const { return bullet->entity().eulerAngles().z; }
    Entity* target = nullptr;
    TrackBullet* bullet = nullptr;
};

TEST_F(TrackBulletTest, ItTurnsTowardTheTargetAndItsVelocityFollows) {
    frames(1);
    EXPECT_NEAR(bullet->speed.y, 5.0f, 1e-2f);  // (0, 5) in its own axes, heading up
    float last = heading();
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_LT(heading(), last);  // turning clockwise, toward +x
        last = heading();
    }
    seconds(3.0f);
    const Vec3 to = target->position() - bullet->entity().position();
    const float aim = sd::math::angleOf(to.xy()) - 90.0f;
    EXPECT_NEAR(sd::math::deltaAngle(heading(), aim), 0.0f, 2.0f);
    EXPECT_NEAR(bullet->speed.length(), 5.0f, 1e-3f);  // the speed keeps its size
    const Vec3 up = bullet->entity().up();
    EXPECT_NEAR(Vec3::dot(bullet->speed.normalized(), up), 1.0f, 1e-4f);
}

TEST_F(TrackBulletTest, OneStepTurnsAtMostTheFrameShareOfTheRate) {
    frames(1);
    bullet->turn(90.0f / 60.0f);                    // 1.5 degrees' share of a 90 degree turn
    EXPECT_NEAR(bullet->angleOffset, 89.0f, 1.5f);  // the target is a little under 90 degrees off
    EXPECT_LT(heading(), 0.0f);
    EXPECT_GT(heading(), -3.0f);
}

TEST_F(TrackBulletTest, ItRemovesItselfWhenTheTargetIsJustAhead) {
    target->setPosition({0, 3, 0});
    frames(1);
    EXPECT_FALSE(bullet->targetAhead());
    const sd::EntityRef self(&bullet->entity());
    seconds(0.3f);  // 1.5 units on: still 1.5 ahead
    ASSERT_TRUE(self);
    EXPECT_FALSE(bullet->targetAhead());
    seconds(0.2f);  // within a unit: gone
    EXPECT_FALSE(self);
    EXPECT_EQ(sd::SceneManager::active()->find("追踪弹"), nullptr);
}

// A target that leaves (put back in its pool, or destroyed) is not followed: the projectile
// keeps its heading and speed and flies straight on; one put away is not followed into its next
// flight either.
TEST_F(TrackBulletTest, WithItsTargetGoneItFliesStraightOn) {
    const std::function<void()> leaves[] = {[this] { target->setActive(false); },
                                            [this] { target->destroy(); }};
    for (std::size_t i = 0; i < std::size(leaves); ++i) {
        SCOPED_TRACE(i);
        sd::Scene& s = *sd::SceneManager::active();
        target = &s.createEntity("目标");
        target->setPosition({30, 0, 0});
        bullet = &s.createEntity("追踪弹").addComponent<TrackBullet>();
        bullet->target = sd::EntityRef::forFlight(target);
        seconds(0.5f);  // turning toward the target
        leaves[i]();
        frames(1);
        const float was = heading();
        const Vec3 at = bullet->entity().position();
        const Vec3 velocity = bullet->speed;
        if (i == 0) target->setActive(true);  // out again for another flight: still not followed
        seconds(1.0f);
        EXPECT_NEAR(heading(), was, 1e-3f);
        EXPECT_LT((bullet->speed - velocity).length(), 1e-4f);
        const Vec3 expected = at + velocity * 1.0f;
        EXPECT_LT((bullet->entity().position() - expected).length(), 0.05f);
        EXPECT_FALSE(bullet->targetAhead());
    }
}

}  // namespace
