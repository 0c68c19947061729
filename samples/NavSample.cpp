/*
 * Builds a walled arena, bakes a navigation grid from its colliders and puts two followers on it:
 * a ship that the user sends about and a chaser that heads for the ship. NavPlayground passes
 * clicks and toggles to the ship's follower, while PathView draws each follower's route and
 * NavGridView the blocked cells. Components refer to each other through entity references or plain
 * pointers set up in build, so the entities are created before the objects that link them.
 */
#include "samples/NavSample.h"

#include "engine/input/InputInjector.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/NavGridView.h"
#include "samples/NavPlayground.h"
#include "samples/PathView.h"
#include "samples/PhysicsSample.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"
#include "samples/Spinner.h"

namespace sd::samples {

using namespace palette;

namespace {

// Walls, asteroid and grid mask all get the layer from here, so they agree as long as define gives
// the same layer for the same name.
int obstacleLayer() {
    return PhysicsLayers::define("SampleObstacle");
}

// Collider and outline are made from one size, so what is seen is what blocks. The position is the
// centre: "Wall low" at (-1.6, -1.6) with size 0.5 by 5.0 covers x from -1.85 to -1.35 and y from
// -4.1 to 0.9.
void addWall(Scene& s, const char* name, Vec2 pos, Vec2 size) {
    Entity& e = s.createEntity(name);
    e.setLayer(obstacleLayer());
    e.setLocalPosition({pos.x, pos.y, 0});
    e.addComponent<BoxCollider>(size);
    addOutline(e, boxPoints(size), kMagenta, 1);
}

void addObstacles(Scene& s) {
    addWall(s, "Wall low", {-1.6f, -1.6f}, {0.5f, 5.0f});
    addWall(s, "Wall high", {2.6f, 1.1f}, {0.5f, 4.8f});
    Entity& rock = s.createEntity("Asteroid");
    rock.setLayer(obstacleLayer());
    rock.setLocalPosition({-5.2f, 1.2f, 0});
    rock.setLocalScale({1.5f, 1.5f, 1});
    // A circle covers the same area at any angle, so the spin does not put the baked grid out of
    // date.
    rock.addComponent<CircleCollider>(0.55f);
    rock.addComponent<SpriteRenderer>(sampleSprite("asteroid.svg")).setSortingOrder(1);
    rock.addComponent<Spinner>().degreesPerSecond = 10.0f;

    Entity& frame = s.createEntity("Arena outline");
    frame.setLocalPosition({0, (PhysicsArena::kBottom + PhysicsArena::kTop) * 0.5f, 0});
    addOutline(frame,
               boxPoints({PhysicsArena::kRight - PhysicsArena::kLeft,
                          PhysicsArena::kTop - PhysicsArena::kBottom}),
               kCyan.withAlpha(0.6f), 0);
}

// The line goes on an entity of its own, since PathView looks for the LineRenderer beside it and
// writes world points. The marker may be null, in which case only the line is drawn.
Entity& pathLine(Scene& s, const char* name, Entity& follower, Color color, float width,
                 Entity* marker) {
    Entity& e = s.createEntity(name);
    auto& line = e.addComponent<LineRenderer>();
    line.setWidth(width);
    line.setStartColor(color);
    line.setEndColor(color.withAlpha(0.3f));
    line.setSortingOrder(3);
    auto& view = e.addComponent<PathView>();
    view.follower = EntityRef(&follower);
    view.marker = EntityRef(marker);
    return e;
}

}  // namespace

void NavSample::build(Scene& s) {
    addSampleCamera(s);
    // The obstacles come first because the grid is baked from their colliders.
    addObstacles(s);

    const float cy = (PhysicsArena::kBottom + PhysicsArena::kTop) * 0.5f;
    Entity& gridEntity = s.createEntity("Nav grid");
    gridEntity.setLocalPosition({0, cy, 0});
    NavGrid::Settings gs;
    // Size and centre match the arena outline, so the grid covers the area in which NavPlayground
    // accepts clicks.
    gs.size = {PhysicsArena::kRight - PhysicsArena::kLeft,
               PhysicsArena::kTop - PhysicsArena::kBottom};
    gs.cellSize = 0.25f;
    // Only the obstacle layer counts, so colliders on other layers do not block cells.
    gs.obstacleLayers = PhysicsLayers::maskOf(obstacleLayer());
    gs.obstacleRadius = 0.45f;  // the ship is about a unit wide
    gridEntity.addComponent<NavGrid>(gs);
    gridEntity.addComponent<NavGridView>();

    Entity& ship = s.createEntity("Ship");
    ship.setLocalPosition({-6.5f, -2.8f, 0});
    ship.setLocalScale({0.8f, 0.8f, 1});
    ship.addComponent<SpriteRenderer>(sampleSprite("ship.svg")).setSortingOrder(10);
    ship.addComponent<NavSeeker>();
    auto& fol = ship.addComponent<NavFollower>();
    fol.maxSpeed = 3.5f;
    fol.rotationSpeed = 240.0f;
    fol.repathRate = 0.5f;
    fol.endReachedDistance = 0.15f;
    fol.slowdownDistance = 0.8f;

    Entity& chaser = s.createEntity("Chaser");
    chaser.setLocalPosition({6.5f, 2.6f, 0});
    chaser.setLocalScale({0.55f, 0.55f, 1});
    chaser.addComponent<SpriteRenderer>(sampleSprite("enemy.svg")).setSortingOrder(9);
    chaser.addComponent<NavSeeker>();
    auto& chase = chaser.addComponent<NavFollower>();
    chase.maxSpeed = 1.6f;
    chase.rotationSpeed = 180.0f;
    // Lets the chaser stop a unit short of the ship instead of sitting on top of it. At 1.6
    // against 3.5 it also falls behind whenever the ship flies at full speed.
    chase.endReachedDistance = 1.0f;
    chaser.addComponent<NavDestinationSetter>().setTarget(&ship);

    Entity& marker = s.createEntity("Destination");
    marker.setLocalScale({0.7f, 0.7f, 1});
    marker.addComponent<SpriteRenderer>(sampleSprite("marker.svg")).setSortingOrder(2);
    marker.addComponent<Spinner>().degreesPerSecond = 60.0f;
    // Hidden until there is a destination. PathView switches it on from a separate entity, because
    // behaviours on an inactive one could not be relied on to do so.
    marker.setActive(false);
    pathLine(s, "Ship path", ship, kAmber, 0.06f, &marker);
    pathLine(s, "Chaser path", chaser, kMagenta.withAlpha(0.6f), 0.03f, nullptr);

    Entity& canvas = sampleCanvas(s, "Canvas");
    // The pivot is the right edge, so x is where a button ends: offsets 240 apart with a width of
    // 230 leave gaps of 10. The captions are empty because NavPlayground::refresh writes them with
    // the current state.
    auto toggle = [&canvas](const char* name, float x) -> ui::Button& {
        return sampleButton(canvas, name, ui::RectSpec::at({1, 1}, {230, 36}, {x, -22}, {1, 1}), "",
                            16);
    };
    ui::Button& move = toggle("Move toggle", -520);
    ui::Button& turn = toggle("Turn toggle", -280);
    ui::Button& chaseToggle = toggle("Chaser toggle", -40);
    // The toggles sit above the arena's top edge; the readout goes to the bottom right.
    ScreenLabel& readout = addReadout(s, "Readout");
    readout.anchor = {1, 1};
    readout.pivot = {1, 1};
    readout.position = {-24, -14};

    addSampleHeader(s, "寻路 · <color=#3de0ff>绕过障碍</color>", "点击场地设定目的地");
    Entity& ctl = s.createEntity("Playground");
    auto& play = ctl.addComponent<NavPlayground>();
    play.ship = EntityRef(&ship);
    play.chaser = EntityRef(&chaser);
    play.readout = &readout;
    play.moveButton = &move;
    play.turnButton = &turn;
    play.chaserButton = &chaseToggle;
    // The listeners hold a reference to the NavPlayground component, so it has to live as long as
    // the buttons do.
    move.onClick().addListener([&play] { play.toggleMove(); });
    turn.onClick().addListener([&play] { play.toggleTurn(); });
    chaseToggle.onClick().addListener([&play] { play.toggleChaser(); });

    // Unattended: a click behind both walls.
    auto& demo = ctl.addComponent<DemoScript>();
    // The screen point is worked out when the step runs, not during build. A straight flight from
    // the start at (-6.5, -2.8) would meet "Wall low" at a y of about -2.7, so the path has to
    // bend.
    demo.at(0.1f, [] { InputInjector::tap(0, DemoScript::worldToScreen({6.2f, -2.6f, 0})); });
}

}  // namespace sd::samples
