/*
 * Builds a scene in which one post effect distorts everything the camera draws, with a spinning
 * ring, a ship and a title as subjects. The effect object has two owners: the camera renders with
 * it, and the GlitchDriver on the same entity rewrites its parameters as time passes.
 */
#include "samples/GlitchSample.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "samples/GlitchDriver.h"
#include "samples/SampleArt.h"
#include "samples/SampleSwitcher.h"
#include "samples/Spinner.h"

namespace sd::samples {

void GlitchSample::build(Scene& s) {
    auto effect = std::make_shared<PostEffect>("AnalogGlitch");
    Entity& cam = s.createEntity("Main Camera");
    cam.setTag("MainCamera");
    auto& c = cam.addComponent<Camera>();
    c.setOrthographicSize(5.0f);
    c.setPostEffect(effect);
    // Must be the same object the camera holds; a second PostEffect would be animated without
    // changing the picture.
    cam.addComponent<GlitchDriver>().effect = effect;

    Entity& ring = s.createEntity("Ring");
    ring.setLocalScale({2.2f, 2.2f, 1});
    ring.addComponent<SpriteRenderer>(sampleSprite("ring.svg"));
    ring.addComponent<Spinner>().degreesPerSecond = 20.0f;
    Entity& ship = s.createEntity("Ship");
    ship.setLocalScale({1.6f, 1.6f, 1});
    ship.addComponent<SpriteRenderer>(sampleSprite("ship.svg")).setSortingOrder(1);

    Entity& title = s.createEntity("Title");
    title.setLocalPosition({0, 3.4f, 0});
    auto& t = title.addComponent<TextMesh>("<color=#33ff66>信号干扰</color> · ANALOG GLITCH");
    t.setSize(0.6f);

    Entity& help = s.createEntity("Help");
    auto& h = help.addComponent<ScreenLabel>();
    h.text = "按 <color=#ffb02e>0</color> 回到样例首页（界面层不受屏幕特效影响）";
    h.sizePx = 18;
    // In label space y = 1 is the bottom edge, so the negative offset lifts the text 20 up from
    // the lower left corner.
    h.anchor = {0, 1};
    h.pivot = {0, 1};
    h.position = {24, -20};
    help.addComponent<SampleSwitcher>();
}

}  // namespace sd::samples
