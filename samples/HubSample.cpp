/*
 * Assembles the hub scene from small helpers, each of which creates one group of entities and
 * attaches the behaviours that animate it. Nothing is kept after build returns: the scene owns the
 * entities, and their components carry the motion from then on. The helpers do not depend on each
 * other's results, and overlap between sprites, lines and particles is settled by explicit sorting
 * orders. The list of other samples is read from SampleRegistry while building, so it shows the
 * entries registered at that moment.
 */
#include "samples/HubSample.h"

#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "samples/FlightDemo.h"
#include "samples/FpsReadout.h"
#include "samples/SampleArt.h"
#include "samples/SampleRegistry.h"
#include "samples/SampleSwitcher.h"
#include "samples/Spinner.h"
#include "samples/TypingDemo.h"
#include "samples/WaveLine.h"

namespace sd::samples {
namespace {

// The rich-text tags below repeat some of these colours as hex text, for example kAmber as
// #ffb02e, so a change here has to be made there as well.
constexpr Color kCyan = Color::rgb8(0x3d, 0xe0, 0xff);
constexpr Color kMagenta = Color::rgb8(0xff, 0x3d, 0xbb);
constexpr Color kAmber = Color::rgb8(0xff, 0xb0, 0x2e);
constexpr Color kViolet = Color::rgb8(0xa4, 0x5c, 0xff);

// The position and scale are local, so with a parent they are measured in the parent's space. The
// entity is returned so that callers can add behaviours or use it as a parent.
Entity& spriteAt(Scene& s, const char* name, const char* file, Vec3 pos, float scale, int order,
                 Entity* parent = nullptr) {
    Entity& e = s.createEntity(name, parent);
    e.setLocalPosition(pos);
    e.setLocalScale({scale, scale, 1});
    auto& sr = e.addComponent<SpriteRenderer>(sampleSprite(file));
    sr.setSortingOrder(order);
    return e;
}

void addCamera(Scene& s) {
    Entity& cam = s.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.setLocalPosition({0, 0, -10});
    auto& c = cam.addComponent<Camera>();
    c.setOrthographicSize(5.0f);
    c.setBackgroundColor(Color::rgb8(0x07, 0x0b, 0x1a));
}

void addLabels(Scene& s) {
    Entity& title = s.createEntity("Title");
    auto& t = title.addComponent<ScreenLabel>();
    t.text = "Sector Drift · <color=#3de0ff>引擎样例</color>";
    t.sizePx = 30;
    t.position = {24, 18};

    Entity& fps = s.createEntity("FPS");
    auto& f = fps.addComponent<ScreenLabel>();
    // Anchor and pivot both sit on the right edge, so the label keeps its 24 margin there whatever
    // the width of its text.
    f.anchor = {1, 0};
    f.pivot = {1, 0};
    f.position = {-24, 22};
    f.sizePx = 20;
    f.color = Color::rgb8(0x7f, 0xa8, 0xc8);
    fps.addComponent<FpsReadout>();

    std::string list = "<color=#7fa8c8>按数字键打开其他样例：</color>\n";
    int key = 1;
    for (const auto& e : SampleRegistry::entries()) {
        // Only the digits 1 to 9 can name a sample, because 0 is taken by the line for this page.
        // With eleven entries, the last two would be left out of the list.
        if (key > 9) break;
        list += "<color=#ffb02e>" + std::to_string(key++) + "</color>  " + e.title +
                "  <color=#56708a>" + e.scene + "</color>\n";
    }
    list += "<color=#ffb02e>0</color>  回到本页";
    Entity& hub = s.createEntity("Sample list");
    auto& h = hub.addComponent<ScreenLabel>();
    h.text = list;
    h.sizePx = 18;
    h.position = {24, 66};
    hub.addComponent<SampleSwitcher>();
}

void addTypedText(Scene& s) {
    Entity& e = s.createEntity("Typed text");
    e.setLocalPosition({2.4f, 3.3f, 0});
    auto& text = e.addComponent<TextMesh>(
        "欢迎回来，飞行员。这里是引擎样例：<color=#3de0ff>矢量精灵</color>、逐字出现的中文、"
        "<color=#ff3dbb>粒子</color>与<color=#ffb02e>折线</color>都在这里。");
    text.setSize(0.46f);
    text.setMaxWidth(10.0f);
    text.setSortingOrder(50);
    e.addComponent<TypingDemo>();
}

// The coins are children of the ring, so its rotation carries them round and its scale applies to
// them: an offset of 1.0 ends up 1.3 world units from the centre.
void addRing(Scene& s) {
    Entity& ring = spriteAt(s, "Ring", "ring.svg", {-5, -0.6f, 0}, 1.3f, 0);
    ring.addComponent<Spinner>().degreesPerSecond = 25.0f;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = i == 0   ? Vec3{1.0f, 0, 0}
                 : i == 1 ? Vec3{0, 1.0f, 0}
                 : i == 2 ? Vec3{-1.0f, 0, 0}
                          : Vec3{0, -1.0f, 0};
        Entity& coin = spriteAt(s, "Coin", "coin.svg", p, 0.8f, 2, &ring);
        auto& spin = coin.addComponent<Spinner>();
        spin.degreesPerSecond = -60.0f;
        spin.pulse = 0.15f;
        // Repeats the 0.8 passed to spriteAt; change the two together.
        spin.baseScale = 0.8f;
    }
}

void addEnemy(Scene& s) {
    Entity& enemy = spriteAt(s, "Enemy", "enemy.svg", {5, -0.6f, 0}, 1.2f, 3);
    enemy.addComponent<Spinner>().degreesPerSecond = -40.0f;

    auto& hex = enemy.addComponent<LineRenderer>();
    // Local points make the hexagon move, turn and scale with the enemy, so the radius of 1.05 is
    // drawn as 1.05 * 1.2 = 1.26 world units.
    hex.setUseWorldSpace(false);
    hex.setLoop(true);
    for (int i = 0; i < 6; ++i) {
        float a = i * 60.0f * 3.14159265f / 180.0f;
        // The count is raised before the point is written, so that index i exists. Corner 1 lies
        // at 60 degrees, about (0.53, 0.91); the loop flag closes the outline, so no seventh point
        // is needed.
        hex.setPositionCount(i + 1);
        hex.setPosition(i, {std::cos(a) * 1.05f, std::sin(a) * 1.05f, 0});
    }
    hex.setWidth(0.045f);
    hex.setStartColor(kMagenta.withAlpha(0.9f));
    hex.setEndColor(kAmber.withAlpha(0.9f));
    // Below the enemy sprite's order of 3, so the outline stays behind it.
    hex.setSortingOrder(1);

    Entity& sparks = s.createEntity("Sparks", &enemy);
    auto& ps = sparks.addComponent<ParticleEmitter>();
    // A reference into the emitter: the assignments below configure it directly, and a copy would
    // leave it unchanged.
    auto& st = ps.settings();
    st.duration = 1.0f;
    st.looping = true;
    st.rateOverTime = 6.0f;
    st.bursts = {{0.0f, 28}};
    st.startLifetime = {0.5f, 1.1f};
    st.startSpeed = {1.5f, 3.5f};
    st.startSize = {0.12f, 0.3f};
    st.shapeAngle = 360.0f;
    st.startColor = kMagenta;
    st.startColorAlt = kAmber;
    st.randomColor = true;
    st.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    st.sizeOverLifetimeEnd = 0.3f;
    st.drag = 1.5f;
    // Sparks already emitted stay in the world and do not swing round with the spinning enemy they
    // are parented to.
    st.simulationSpace = SimulationSpace::World;
    ps.setSortingOrder(4);
}

void addShip(Scene& s) {
    Entity& ship = spriteAt(s, "Ship", "ship.svg", {0, -1.0f, 0}, 1.0f, 10);
    auto& fly = ship.addComponent<FlightDemo>();
    fly.waypoints = {{-2.2f, -2.6f}, {2.2f, -2.6f}, {2.6f, 1.2f}, {0.0f, 2.0f}, {-2.6f, 1.2f}};
    fly.legSeconds = 1.1f;

    Entity& trail = s.createEntity("Trail", &ship);
    // The nose points to +y, so the emitter sits behind the ship and sprays towards -y. As a child
    // it follows the ship's position and heading.
    trail.setLocalPosition({0, -0.45f, 0});
    auto& ps = trail.addComponent<ParticleEmitter>();
    auto& st = ps.settings();
    st.rateOverTime = 30.0f;
    // Adds to the rate over time: at 4 units per second this makes 30 + 40 = 70 particles a
    // second, which keeps the trail dense when the ship is fast.
    st.rateOverDistance = 10.0f;
    st.startLifetime = {0.4f, 0.7f};
    st.startSpeed = {0.3f, 0.8f};
    st.startSize = {0.25f, 0.4f};
    st.shapeDirection = {0, -1};
    st.shapeAngle = 30.0f;
    st.startColor = kCyan;
    st.startColorAlt = kViolet;
    st.randomColor = true;
    st.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    st.sizeOverLifetimeEnd = 0.2f;
    // World space leaves the particles where they were emitted; in local space the whole trail
    // would move along with the ship.
    st.simulationSpace = SimulationSpace::World;
    ps.setSortingOrder(8);
}

void addScenery(Scene& s) {
    Entity& rock = spriteAt(s, "Asteroid", "asteroid.svg", {7.3f, 1.3f, 0}, 0.8f, 0);
    rock.addComponent<Spinner>().degreesPerSecond = 12.0f;
    Entity& rock2 = spriteAt(s, "Asteroid small", "asteroid.svg", {-7.9f, -1.7f, 0}, 0.5f, 0);
    rock2.addComponent<Spinner>().degreesPerSecond = -20.0f;

    Entity& wave = s.createEntity("Wave line");
    wave.setLocalPosition({0, -3.35f, 0});
    auto& line = wave.addComponent<LineRenderer>();
    // The line widens from 0.02 to 0.12 along its length while its colour goes from faint cyan to
    // solid violet. No points are set here; that is left to the WaveLine on the same entity.
    line.setStartWidth(0.02f);
    line.setEndWidth(0.12f);
    line.setStartColor(kCyan.withAlpha(0.2f));
    line.setEndColor(kViolet);
    wave.addComponent<WaveLine>();

    Entity& caption = s.createEntity("Caption");
    caption.setLocalPosition({5, -2.5f, 0});
    auto& c = caption.addComponent<TextMesh>("<b>敌机</b> <size=70%>· 爆发粒子</size>");
    c.setSize(0.3f);
    c.setColor(Color::rgb8(0xff, 0x9b, 0xe0));
    Entity& caption2 = s.createEntity("Caption ring");
    caption2.setLocalPosition({-5, -2.5f, 0});
    auto& c2 = caption2.addComponent<TextMesh>("<b>金币环</b> <size=70%>· 层级旋转</size>");
    c2.setSize(0.3f);
    c2.setColor(Color::rgb8(0xff, 0xe0, 0x8a));
}

}  // namespace

void HubSample::build(Scene& s) {
    addCamera(s);
    addScenery(s);
    addRing(s);
    addEnemy(s);
    addShip(s);
    addTypedText(s);
    addLabels(s);
}

}  // namespace sd::samples
