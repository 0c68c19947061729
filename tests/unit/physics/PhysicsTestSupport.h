/*
 * Gives physics tests a small world to build, step and observe. make() turns a BodySpec into an
 * entity with a collider and a ContactRecorder, and the recorders append to one log owned by the
 * fixture. step() runs frames until a counting behaviour has seen a fixed update, after which
 * takeLog() hands over the events so far and empties the log. The scene and the counter are
 * created on first use and then cached.
 */
#pragma once
// Builders and a contact recorder shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {

/// Writes "<own name> <event> <other name>" for every contact hook; optional reactions.
class ContactRecorder : public Behaviour {
public:
    explicit ContactRecorder(std::vector<std::string>& log) : log_(log) {}
    void onTriggerEnter(Collider& o) override {
        // The line is logged before the reaction runs, so it stays in the log even if the reaction
        // throws or deactivates an entity.
        write("trigger+", o);
        if (onTriggerEntered) onTriggerEntered(o);
    }
    void onTriggerExit(Collider& o) override { write("trigger-", o); }
    void onCollisionEnter(const Collision& c) override {
        write("collision+", *c.collider);
        entered.push_back(c);
        if (onCollisionEntered) onCollisionEntered(c);
    }
    void onCollisionExit(const Collision& c) override { write("collision-", *c.collider); }

    std::function<void(Collider&)> onTriggerEntered;
    std::function<void(const Collision&)> onCollisionEntered;
    // Grows with each collision enter; takeLog() does not clear it.
    std::vector<Collision> entered;

private:
    void write(const char* what, Collider& o) {
        log_.push_back(entity().name() + " " + what + " " + o.entity().name());
    }
    std::vector<std::string>& log_;
};

// Designated initialisers must follow the order of these fields. The type and velocity are ignored
// when withBody is false, and a box needs radius set to 0 because the default of 0.5 selects a
// circle.
struct BodySpec {
    Vec2 position{};
    BodyType type = BodyType::Dynamic;
    bool withBody = true;
    float radius = 0.5f;   // circle when > 0
    Vec2 box{0.0f, 0.0f};  // box when radius <= 0
    bool trigger = false;
    Vec2 velocity{};
    int layer = 0;
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PhysicsLayers::reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Layer settings are static and outlive a fixture, so they are reset here as well as in
        // SetUp to keep one test's changes from the next.
        PhysicsLayers::reset();
    }

    Scene& scene() {
        if (!scene_) scene_ = &makeScene();
        return *scene_;
    }
    PhysicsWorld& world() { return PhysicsWorld::of(scene()); }

    /// An Entity with a collider (and a body unless spec.withBody is false) and a recorder.
    Entity& make(const std::string& name, const BodySpec& spec) {
        Entity& e = scene().createEntity(name);
        e.setLayer(spec.layer);
        e.setPosition({spec.position.x, spec.position.y, 0});
        if (spec.withBody) {
            auto& rb = e.addComponent<RigidBody>();
            rb.setBodyType(spec.type);
            rb.setVelocity(spec.velocity);
        }
        Collider* c;
        if (spec.radius > 0)
            c = &e.addComponent<CircleCollider>(spec.radius);
        else
            c = &e.addComponent<BoxCollider>(spec.box);
        c->setIsTrigger(spec.trigger);
        e.addComponent<ContactRecorder>(log);
        return e;
    }
    // These three helpers dereference without a check, so the entity must own the component:
    // body() must not be called for one made with withBody = false.
    static ContactRecorder& recorder(Entity& e) { return *e.getComponent<ContactRecorder>(); }
    static RigidBody& body(Entity& e) { return *e.getComponent<RigidBody>(); }
    static Collider& collider(Entity& e) { return *e.getComponent<Collider>(); }

    /// Runs frames until the next physics step has happened (at least one frame).
    void step() {
        // This first call also creates the counter if needed, so it exists before the frames that
        // it has to count.
        const int before = counter().steps;
        while (counter().steps == before) frames(1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    std::vector<std::string> takeLog() {
        auto out = std::move(log);
        // A moved-from vector has unspecified contents, so clearing it guarantees that the next
        // events start from an empty log.
        log.clear();
        return out;
    }

    std::vector<std::string> log;

private:
    struct StepCounter : Behaviour {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    StepCounter& counter() {
        // The pointer is cached and not renewed, so the scene must stay loaded for as long as the
        // test calls step().
        if (!counter_) counter_ = &scene().createEntity("step counter").addComponent<StepCounter>();
        return *counter_;
    }
    Scene* scene_ = nullptr;
    StepCounter* counter_ = nullptr;
};

}  // namespace sd::test
