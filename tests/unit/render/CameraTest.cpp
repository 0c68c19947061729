// World/screen conversions of the orthographic camera and the choice of the main camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Checks an orthographic camera's conversions against screen and world coordinates worked out by
// hand. The results depend on the shared screen size as well as on the camera's position and size,
// so the fixture sets 1280x720 after the base set-up and resets it before the base tear-down. The
// last test switches two cameras off and on to see which one is picked as main.
class CameraTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::setSize(1280, 720);
    }
    void TearDown() override {
        Screen::reset();
        EngineFixture::TearDown();
    }
    Camera& makeCamera(Vec3 at, float size) {
        Scene& s = makeScene([&](Scene& sc) {
            Entity& e = sc.createEntity("cam");
            e.setLocalPosition(at);
            e.addComponent<Camera>().setOrthographicSize(size);
        });
        // The lookup names no entity, so the scene must hold just this one camera.
        return *s.findComponent<Camera>();
    }
};

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(CameraTest, WorldToScreenHasYDownAndTheSizeAsHalfHeight) {
    Camera& cam = makeCamera({2, 1, -10}, 5);
    // The height spans twice the size: 720 / (2 * 5) = 72.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 72.0f);
    struct C {
        Vec3 world;
        Vec3 screen;
        const char* what;
    };
    // Each row is checked both ways. Screen z is the distance from the camera's z: 0 - (-10) = 10,
    // and 5 gives 15. Half the width is 640 / 72 = 1280 / 144 units.
    const C cases[] = {
        {{2, 1, 0}, {640, 360, 10}, "camera centre"},
        {{3, 1, 0}, {712, 360, 10}, "one unit right"},
        {{2, 2, 0}, {640, 288, 10}, "one unit up is fewer pixels"},
        {{2, 6, 0}, {640, 0, 10}, "top edge at orthographic size"},
        {{2 - 1280.0f / 144, 1 - 5, 5}, {0, 720, 15}, "bottom-left corner"},
    };
    for (const auto& c : cases) {
        expectNear(cam.worldToScreen(c.world), c.screen, c.what);
        expectNear(cam.screenToWorld(c.screen), c.world, c.what);
    }
    expectNear(cam.viewportToWorld({0.5f, 0.5f, 10}), {2, 1, 0}, "viewport centre");
    // Viewport y also runs down, so 0 is the top edge at 1 + 5 = 6.
    expectNear(cam.viewportToWorld({0, 0, 10}), {2 - 1280.0f / 144, 6, 0}, "viewport top-left");
    expectNear(cam.worldToViewport({2, 6, 0}), {0.5f, 0, 10}, "viewport of the top edge");
}

TEST_F(CameraTest, FollowsItsEntityScreenSizeAndZoom) {
    Camera& cam = makeCamera({0, 0, -10}, 5);
    cam.entity().setPosition({10, 0, -10});
    expectNear(cam.worldToScreen({10, 0, 0}), {640, 360, 10}, "moved camera");
    cam.setOrthographicSize(10);
    // Now 720 / 20 = 36 pixels a unit, so 640 + 36 = 676.
    expectNear(cam.worldToScreen({11, 0, 0}), {676, 360, 10}, "zoomed out");
    Screen::setSize(800, 600);
    // 600 / 20 = 30 pixels a unit: ten units up is 300 - 300 = 0.
    expectNear(cam.worldToScreen({10, 10, 0}), {400, 0, 10}, "resized screen");
    Rect view = cam.worldView();
    EXPECT_NEAR(view.h, 20.0f, 1e-4f);
    EXPECT_NEAR(view.w, 20.0f * 800 / 600, 1e-4f);
    EXPECT_NEAR(view.x, 10 - view.w / 2, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    Camera *a = nullptr, *b = nullptr;
    makeScene([&](Scene& s) {
        a = &s.createEntity("first").addComponent<Camera>();
        Entity& e = s.createEntity("main");
        e.setTag("MainCamera");
        b = &e.addComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    // The untagged camera stands in only while the tagged one is disabled.
    EXPECT_EQ(Camera::main(), a);
    a->entity().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->setEnabled(true);
    EXPECT_EQ(Camera::main(), b);
}

}  // namespace
