// Object pools: head-only reuse, growth, ClearAll, counts and the hand-out forms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/PoolIstae.h"
#include "game/flow/PoolManger.h"
#include "tests/support/EngineFixture.h"

namespace {

using sd::Entity;
using sd::Vec3;

/// Records what the pooled object saw when OnEnter ran.
struct Probe : sd::Behaviour, PoolIstae {
    static std::vector<std::string> log;
    void OnEnter() override {
        const Entity& e = entity();
        log.push_back("OnEnter pos=" + std::to_string(static_cast<int>(e.position().x)) +
                      " rot=" + std::to_string(static_cast<int>(e.eulerAngles().z)));
    }
    void onEnable() override {
        log.push_back("onEnable pos=" + std::to_string(static_cast<int>(entity().position().x)));
    }
};
std::vector<std::string> Probe::log;

class PoolTest : public sd::test::EngineFixture {
protected:
    const sd::EntityTemplate* tpl = nullptr;
    const sd::EntityTemplate* other = nullptr;
    PoolManger* pm = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        Probe::log.clear();
        tpl = &sd::TemplateRegistry::add("bullet", [](sd::Scene& s) -> Entity& {
            Entity& e = s.createEntity("b");
            e.addComponent<Probe>();
            return e;
        });
        other = &sd::TemplateRegistry::add("coin", [](sd::Scene& s) -> Entity& { return s.createEntity("c"); });
        makeScene([this](sd::Scene& s) {
            pm = &s.createEntity("PoolManger").addComponent<PoolManger>();
            pm->bulletPool.push_back(Pool(tpl, 3));
            pm->resouPool.push_back(Pool(other, 1));
            pm->poolDictionarys.push_back({PoolType::Coin, other});
        });
        Probe::log.clear();
    }
    Pool& pool() { return *PoolManger::find(tpl); }
};

TEST_F(PoolTest, SetUpMakesSizeObjectsInactiveUnderNamedHolders) {
    EXPECT_EQ(pool().RunTimeSize(), 3);
    EXPECT_EQ(pool().GetAcailableSize(), 0);
    for (Entity* e : pool().queue) {
        EXPECT_FALSE(e->activeSelf());
        EXPECT_EQ(e->parent()->name(), "Pool:bullet");
        EXPECT_EQ(e->name(), "bullet(Clone)");
    }
    EXPECT_EQ(PoolManger::templateOf(PoolType::Coin), other);
    EXPECT_EQ(PoolManger::templateOf(PoolType::emeny), nullptr);
}

TEST_F(PoolTest, AllBusyGrowsByOne) {
    for (int i = 0; i < 3; ++i) PoolManger::Release(tpl);
    EXPECT_EQ(pool().GetAcailableSize(), 3);
    Entity* fourth = PoolManger::Release(tpl);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(pool().RunTimeSize(), 4);
    EXPECT_EQ(PoolManger::GetCanCount(tpl), 4);  // counts objects in use
}

TEST_F(PoolTest, OnlyTheHeadIsTried) {
    Entity* a = PoolManger::Release(tpl);  // queue: B C A
    Entity* b = PoolManger::Release(tpl);  // queue: C A B
    Entity* c = PoolManger::Release(tpl);  // queue: A B C
    b->setActive(false);
    c->setActive(false);
    // A (busy) is at the head: a new object D is made although B and C are free.
    Entity* d = PoolManger::Release(tpl);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_EQ(pool().RunTimeSize(), 4);
    // The busy head stays at the head: the pool keeps growing while A is in use.
    PoolManger::Release(tpl);
    EXPECT_EQ(pool().RunTimeSize(), 5);
    a->setActive(false);
    EXPECT_EQ(PoolManger::Release(tpl), a);  // a free head is reused at once
}

TEST_F(PoolTest, ClearAllFreesEverythingAndTheHeadIsReused) {
    Entity* first = PoolManger::Release(tpl);
    PoolManger::Release(tpl);
    PoolManger::ClearAll(tpl);
    EXPECT_EQ(pool().GetAcailableSize(), 0);
    // Queue: C A B -> the head C (never used) comes next; nothing grows.
    Entity* next = PoolManger::Release(tpl);
    EXPECT_NE(next, first);
    EXPECT_EQ(pool().RunTimeSize(), 3);
    PoolManger::ClearAll(PoolType::Coin);  // by type: no crash, nothing active there
}

TEST_F(PoolTest, HandOutFormsOrderPositionOnEnterAndRotation) {
    Entity* e = PoolManger::Release(tpl, Vec3{5, 0, 0}, Vec3{0, 0, 90});
    ASSERT_NE(e, nullptr);
    // Activation runs at the old place; OnEnter sees the new position but not yet the rotation.
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"onEnable pos=0", "OnEnter pos=5 rot=0"}));
    EXPECT_FLOAT_EQ(e->eulerAngles().z, 90);

    Probe::log.clear();
    Entity* s = PoolManger::Release(tpl, Vec3{7, 0, 0}, Vec3{0, 0, 45}, Vec3{2, 2, 1});
    EXPECT_EQ(Probe::log, (std::vector<std::string>{"onEnable pos=0"}));  // no OnEnter
    EXPECT_EQ(s->localScale(), (Vec3{2, 2, 1}));

    Probe::log.clear();
    PoolManger::Release(tpl);
    EXPECT_EQ(Probe::log.size(), 2u);
    EXPECT_EQ(Probe::log[1].rfind("OnEnter", 0), 0u);
}

TEST_F(PoolTest, UnregisteredTemplateOrTypeCreatesNothing) {
    const auto& stray = sd::TemplateRegistry::add("stray", [](sd::Scene& s) -> Entity& { return s.createEntity("x"); });
    const int before = sd::SceneManager::active()->entityCount();
    EXPECT_EQ(PoolManger::Release(&stray, Vec3{}), nullptr);
    EXPECT_EQ(PoolManger::Release(PoolType::emeny, Vec3{}), nullptr);
    EXPECT_EQ(sd::SceneManager::active()->entityCount(), before);
}

TEST_F(PoolTest, RegisteringTwiceIsReportedAndTheFirstStays) {
    sd::LogCapture log;
    PoolManger* second = nullptr;
    sd::SceneManager::registerScene("dup", [&](sd::Scene& s) {
        second = &s.createEntity("PoolManger").addComponent<PoolManger>();
        second->bulletPool.push_back(Pool(tpl, 2));
        second->bulletPool.push_back(Pool(tpl, 5));
        second->poolDictionarys.push_back({PoolType::Coin, other});
        second->poolDictionarys.push_back({PoolType::Coin, tpl});
    });
    sd::SceneManager::loadNow("dup");
    EXPECT_TRUE(log.contains("重复注册"));
    EXPECT_TRUE(log.contains("重复绑定"));
    EXPECT_EQ(PoolManger::find(tpl)->Size(), 2);
    EXPECT_EQ(PoolManger::templateOf(PoolType::Coin), other);
}

}  // namespace
