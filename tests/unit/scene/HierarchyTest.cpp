// Parent/child transforms, descendants order and re-parenting.
#include <gtest/gtest.h>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

class HierarchyTest : public test::EngineFixture {};

// Compares with a tolerance because the sine and cosine of angles such as 90 degrees are not exact
// in floats, so a coordinate meant to be 0 comes out slightly off.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, DescendantsAreDepthFirstPreOrder) {
    Scene& s = makeScene();
    Entity& root = s.createEntity("root");
    Entity& a = s.createEntity("a", &root);
    s.createEntity("a1", &a);
    s.createEntity("a2", &a);
    s.createEntity("b", &root);
    std::vector<std::string> names;
    for (Entity* e : root.descendants()) names.push_back(e->name());
    // The walk starts with the entity itself and finishes one child's subtree before going to its
    // sibling, so a1 and a2 come before b.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));
    // Passing false leaves the entity itself out: four of the five remain.
    EXPECT_EQ(root.descendants(false).size(), 4u);
    // The path is relative to root, so root's own name is not part of it. Below, a path whose
    // first step exists but whose last does not gives nullptr, not the nearest match.
    EXPECT_EQ(root.findPath("a/a2")->name(), "a2");
    EXPECT_EQ(root.findChild("b")->name(), "b");
    EXPECT_EQ(root.findPath("a/zz"), nullptr);
}

TEST_F(HierarchyTest, WorldTransformComposesRotationScaleAndTranslation) {
    Scene& s = makeScene();
    Entity& p = s.createEntity("p");
    p.setLocalPosition({10, 0, 0});
    p.setLocalEulerAngles({0, 0, 90});
    p.setLocalScale({2, 2, 1});
    Entity& c = s.createEntity("c", &p);
    c.setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2). Another order would give a different
    // point.
    expectNear(c.position(), {10, 2, 0});
    EXPECT_NEAR(c.eulerAngles().z, 90.0f, 1e-4f);
    // A direction is turned but not scaled: (0, 1) becomes (-1, 0) with length 1, although the
    // parent doubles sizes.
    expectNear(c.up(), {-1, 0, 0});
    // Setting a world position runs the steps backwards: (10, 4) less (10, 0) is (0, 4), turned
    // back by 90 degrees it is (4, 0), and halved it is (2, 0).
    c.setPosition({10, 4, 0});
    expectNear(c.localPosition(), {2, 0, 0});
    expectNear(p.inverseTransformPoint(p.transformPoint({3, 4, 0})), {3, 4, 0});
}

TEST_F(HierarchyTest, ReparentingKeepsWorldPlacementWhenAsked) {
    Scene& s = makeScene();
    Entity& p = s.createEntity("p");
    p.setLocalPosition({5, 5, 0});
    p.setLocalEulerAngles({0, 0, 45});
    Entity& c = s.createEntity("c");
    c.setLocalPosition({1, 2, 0});
    // With true the local values are recomputed so that the world placement stays. The world angle
    // remains 0, so the local angle has to cancel the parent's 45 degrees.
    c.setParent(&p, true);
    expectNear(c.position(), {1, 2, 0});
    EXPECT_NEAR(c.eulerAngles().z, 0.0f, 1e-4f);
    Entity& d = s.createEntity("d");
    d.setLocalPosition({1, 0, 0});
    // With false the local values stay as they are and the entity moves in the world with its new
    // parent.
    d.setParent(&p, false);
    expectNear(d.localPosition(), {1, 0, 0});
    // cycles are refused
    p.setParent(&c);
    // c has been a child of p since the first re-parenting, so p under c would close a loop that
    // walks up the parents could not leave. The refused call leaves p a root.
    EXPECT_EQ(p.parent(), nullptr);
}

// World matrices are cached: every change above an Entity must reach it, whatever was asked
// before. Each case changes the chain after every matrix was read once; the child must then
// match a walk composed afresh from the local transforms.
TEST_F(HierarchyTest, CachedWorldPlacementFollowsEveryChangeAbove) {
    // A plain function pointer is enough because the lambdas below capture nothing; whatever they
    // change is handed in.
    struct Change {
        const char* what;
        void (*apply)(Entity& grand, Entity& parent, Entity& other);
    };
    const Change changes[] = {
        {"grandparent moved", [](Entity& g, Entity&, Entity&) { g.setLocalPosition({-3, 7, 1}); }},
        {"grandparent turned", [](Entity& g, Entity&, Entity&) { g.rotate(30); }},
        {"grandparent scaled", [](Entity& g, Entity&, Entity&) { g.setLocalScale({0.5f, 3, 1}); }},
        {"grandparent placed by world position",
         [](Entity& g, Entity&, Entity&) { g.setPosition({4, 4, 0}); }},
        {"parent moved under another", [](Entity&, Entity& p, Entity& o) { p.setParent(&o, false); }},
        {"parent moved under another, keeping its place",
         [](Entity&, Entity& p, Entity& o) { p.setParent(&o, true); }},
        {"parent made a root", [](Entity&, Entity& p, Entity&) { p.setParent(nullptr, false); }},
        {"the other moved after adopting the parent",
         [](Entity&, Entity& p, Entity& o) {
             // Reading the position after the move fills p's cache again under its new parent. The
             // turn that follows must then invalidate through the new link, not merely profit from
             // what the move had already invalidated.
             p.setParent(&o, false);
             (void)p.position();
             o.setLocalEulerAngles({0, 0, -60});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A fresh scene for each change gives them all the same starting chain, so no case depends
        // on the one before it.
        Scene& s = makeScene();
        Entity& grand = s.createEntity("grand");
        grand.setLocalPosition({10, 0, 0});
        grand.setLocalEulerAngles({0, 0, 90});
        grand.setLocalScale({2, 2, 1});
        Entity& parent = s.createEntity("parent", &grand);
        parent.setLocalPosition({1, 2, 0});
        parent.setLocalEulerAngles({0, 0, 15});
        Entity& child = s.createEntity("child", &parent);
        child.setLocalPosition({3, -1, 0.5f});
        Entity& other = s.createEntity("other");
        other.setLocalPosition({-5, 1, 0});
        other.setLocalScale({1.5f, 1.5f, 1});
        // Fills the caches before the change. Without these reads the matrices would be computed
        // for the first time afterwards, and a missing invalidation would go unnoticed.
        for (Entity* e : {&grand, &parent, &child, &other}) (void)e->worldMatrix();

        change.apply(grand, parent, other);

        std::vector<const Entity*> chain;
        // Walks up from the child but inserts at the front, so the chain ends up root first, for
        // example grand, parent, child. It is read after the change and therefore follows the new
        // parent.
        for (const Entity* e = &child; e; e = e->parent()) chain.insert(chain.begin(), e);
        Entity::Affine fresh;
        // Transforms do not commute, so the product must run from the root down to the child.
        for (const Entity* e : chain) fresh = fresh.times(*e);
        const Entity::Affine& cached = child.worldMatrix();
        // Compared exactly, without a tolerance: a cached matrix must come from the same
        // multiplications in the same order as the fresh walk, down to the last bit.
        EXPECT_EQ(cached.a, fresh.a);
        EXPECT_EQ(cached.b, fresh.b);
        EXPECT_EQ(cached.c, fresh.c);
        EXPECT_EQ(cached.d, fresh.d);
        EXPECT_EQ(cached.tx, fresh.tx);
        EXPECT_EQ(cached.ty, fresh.ty);
        EXPECT_EQ(cached.z, fresh.z);
        expectNear(child.transformPoint({1, 1, 0}), fresh.point({1, 1, 0}));
    }
}

TEST_F(HierarchyTest, TranslateInSelfSpaceFollowsRotation) {
    Scene& s = makeScene();
    Entity& e = s.createEntity("e");
    e.setLocalEulerAngles({0, 0, 90});
    // In Self space the step turns with the entity: (0, 1) at 90 degrees becomes (-1, 0). The
    // World step below ignores the angle and adds (0, 1) as it is.
    e.translate({0, 1, 0}, Space::Self);
    expectNear(e.position(), {-1, 0, 0});
    e.translate({0, 1, 0}, Space::World);
    expectNear(e.position(), {-1, 1, 0});
}

TEST_F(HierarchyTest, TemplateClonesAreNamedAndIndependent) {
    Scene& s = makeScene();
    int awakes = 0;
    struct Counter : Behaviour {
        int* n = nullptr;
        int speed = 0;
        // Adds speed rather than 1, so the total shows how often awake ran and also whether the
        // field was set by then. An awake inside addComponent would meet a null n.
        void awake() override { *n += speed; }
    };
    // The builder runs again for each instantiate and makes new entities, so clones share nothing
    // but the counter captured by reference.
    const auto& tpl = TemplateRegistry::add("敌人", [&](Scene& sc) -> Entity& {
        Entity& e = sc.createEntity("x");
        sc.createEntity("gun", &e);
        auto& c = e.addComponent<Counter>();
        c.n = &awakes;
        c.speed = 5;  // designer field set after addComponent
        return e;
    });
    Entity& a = tpl.instantiate(s);
    Entity& b = tpl.instantiate(s, &a);
    // The builder's own name "x" is replaced by the template's name with a suffix.
    EXPECT_EQ(a.name(), "敌人(Clone)");
    EXPECT_EQ(b.parent(), &a);
    // The gun from the builder and the second clone b.
    EXPECT_EQ(a.childCount(), 2);
    // Two clones add 5 each. A child or clone woken twice, or woken before speed was set, would
    // change the sum.
    EXPECT_EQ(awakes, 10);
    EXPECT_THROW(TemplateRegistry::add("敌人", [](Scene& sc) -> Entity& { return sc.createEntity("y"); }),
                 std::runtime_error);
    EXPECT_THROW(TemplateRegistry::get("nothing"), std::runtime_error);

    // A second name finds the same template; clones keep the template's own name.
    EXPECT_EQ(&TemplateRegistry::alias("pool.敌人", "敌人"), &tpl);
    EXPECT_EQ(TemplateRegistry::find("pool.敌人"), &tpl);
    EXPECT_EQ(TemplateRegistry::get("pool.敌人").instantiate(s).name(), "敌人(Clone)");
    // A name already taken is refused even when it would point to the same template again. The
    // next two checks show that an alias needs an existing target, and that templates and aliases
    // share one set of names.
    EXPECT_THROW(TemplateRegistry::alias("pool.敌人", "敌人"), std::runtime_error);
    EXPECT_THROW(TemplateRegistry::alias("other", "nothing"), std::runtime_error);
    EXPECT_THROW(TemplateRegistry::add("pool.敌人",
                                       [](Scene& sc) -> Entity& { return sc.createEntity("y"); }),
                 std::runtime_error);
}

}  // namespace

namespace {

// Wheel can be found as itself or as Part, while Other is unrelated to both; the test needs a
// look-up through a base and one that must miss.
struct Part : Component {};
struct Wheel : Part {};
struct Other : Component {};

}  // namespace

TEST_F(HierarchyTest, ComponentLookUpsFollowAddsAndRemovals) {
    // getComponent remembers its answers (nullptr too); adding or removing a component must
    // never leave a stale answer behind.
    Scene& s = makeScene();
    Entity& e = s.createEntity("car");
    // This miss is deliberate: it puts a nullptr answer in the cache, which adding a Wheel must
    // then discard for Part as well as for Wheel.
    EXPECT_EQ(e.getComponent<Part>(), nullptr);
    Wheel& front = e.addComponent<Wheel>();
    EXPECT_EQ(e.getComponent<Part>(), &front) << "found through its base after a miss";
    EXPECT_EQ(e.getComponent<Wheel>(), &front);
    EXPECT_EQ(e.getComponent<Other>(), nullptr);
    Wheel& back = e.addComponent<Wheel>();
    EXPECT_EQ(e.getComponents<Part>(), (std::vector<Part*>{&front, &back}));
    // The remembered answer for Part and for Wheel is this very component, so both must be
    // dropped. The look-up then moves on to the next one in the order of adding.
    e.removeComponent(front);
    EXPECT_EQ(e.getComponent<Part>(), &back) << "a removed component is never handed out";
    EXPECT_EQ(e.getComponents<Wheel>(), (std::vector<Wheel*>{&back}));
    // Counts the visits, because the expectation inside the lambda would pass unnoticed if the
    // lambda were not called at all.
    int seen = 0;
    e.forEachComponent<Part>([&](Part& p) {
        EXPECT_EQ(&p, &back);
        ++seen;
    });
    EXPECT_EQ(seen, 1);
}
