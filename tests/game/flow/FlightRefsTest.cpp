// References to pooled objects hold for the object's flight: once the pool has put the object
// away, or handed it out again for another flight, the holder lets it go. Each case holds a
// pooled object, ends its flight and begins a new one elsewhere, as a pool does.
#include <gtest/gtest.h>

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/ship/AutoTrackBullet.h"
#include "game/waves/YunshiManger.h"
#include "tests/support/EngineFixture.h"

namespace {

using sd::Entity;
using sd::Vec3;

class FlightRefsTest : public sd::test::EngineFixture {
protected:
    // The pool's round: put away, then handed out again at another place.
    static void reuse(Entity& e, Vec3 at) {
        e.setActive(false);
        e.setPosition(at);
        e.setActive(true);
    }
};

// The ship's aiming range lists the enemies inside it; a listed enemy that is killed and
// comes back from its pool far away must not draw the ship's bullets after it.
TEST_F(FlightRefsTest, TheAimRangeForgetsAnEnemyWhoseFlightEnded) {
    AutoTrackBullet* range = nullptr;
    Entity* enemy = nullptr;
    makeScene([&](sd::Scene& s) {
        range = &s.createEntity("范围").addComponent<AutoTrackBullet>();
        enemy = &s.createEntity("敌人");
        enemy->setTag("emeny");
    });
    range->triggerEnter(*enemy);
    ASSERT_EQ(range->isExistTrackEmeny().size(), 1u);
    reuse(*enemy, {80, 0, 0});
    EXPECT_TRUE(range->isExistTrackEmeny().empty());
    // Entering again in its new flight lists it again, and leaving takes it out.
    range->triggerEnter(*enemy);
    EXPECT_EQ(range->isExistTrackEmeny().size(), 1u);
    range->triggerExit(*enemy);
    EXPECT_TRUE(range->isExistTrackEmeny().empty());
}

// A meteorite caught by a map star turns about it; when the star is put away and handed out
// elsewhere (the next sector's map), the meteorite flies on instead of swinging about the new
// place.
TEST_F(FlightRefsTest, AMeteoriteLetsGoOfAStarWhoseFlightEnded) {
    YunshiManger* rock = nullptr;
    Entity* star = nullptr;
    makeScene([&](sd::Scene& s) {
        rock = &s.createEntity("陨石").addComponent<YunshiManger>();
        rock->autoDestroyTime = 1000;
        rock->speed = 0;
        rock->runSpeed = 2;
        star = &s.createEntity("星球");
        star->setPosition({0, 3, 0});
    });
    frames(1);
    rock->CatchBy(*star);
    frames(30);
    const float orbit = (rock->entity().position() - star->position()).length();
    EXPECT_NEAR(orbit, 3.0f, 0.05f);  // turning about the star at its distance

    reuse(*star, {200, 200, 0});
    const Vec3 before = rock->entity().position();
    frames(30);
    const Vec3 moved = rock->entity().position() - before;
    EXPECT_NEAR(moved.length(), 2.0f * 30 * sd::Time::frameDuration(), 0.05f);  // straight on
    EXPECT_GT((rock->entity().position() - star->position()).length(), 150.0f);
}

}  // namespace
