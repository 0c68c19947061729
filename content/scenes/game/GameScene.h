#pragma once
// The game scene "SampleScene": a run. Built fresh for every run.
namespace sd {
class Entity;
class Scene;
}

namespace content {

struct GameSceneRefs;

void buildGameScene(sd::Scene& scene);

// The builder's sections, in the order they run.
/// The managers, the play areas, the launch pad and the ship's start points.
void buildRunSection(GameSceneRefs& refs);
/// The camera, the ship, its attachments, the field's edges, the audio.
void buildShipSection(GameSceneRefs& refs);
/// Spawn points, the sector map, waves and meteorites.
void buildFieldSection(GameSceneRefs& refs);
/// The HUD canvas and its widgets.
void buildHudSection(GameSceneRefs& refs);
/// The star layers on the camera, in front of the HUD's nebula backdrop.
void buildStarBackdrop(GameSceneRefs& refs);
/// The full-screen glitch and the burst ring the ship's hits play; returns the glitch
/// driver's Entity.
sd::Entity* buildScreenEffects(GameSceneRefs& refs);
/// The banner's number and the frame-rate readout in the picture-glyph font.
void buildGlyphTexts(GameSceneRefs& refs);
/// The story opening over the tutorial run (played when the logo splash starts it).
void buildOpening(GameSceneRefs& refs, sd::Entity* glitch);
/// The tutorial's two boards of controls (in the run section's tutorial panels).
void buildTutorialPanels(GameSceneRefs& refs);
/// The sector loop: walk area, astronaut and tether, warp device, space station, walk button.
void buildExplorationSection(GameSceneRefs& refs);
/// A pool for every pooled kind that no section gave one.
void buildRemainingPools(GameSceneRefs& refs);
/// The managers the ship calls that no section made (their first versions).
void buildRemainingManagers(GameSceneRefs& refs);

}  // namespace content
