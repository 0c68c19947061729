#pragma once
// The boxed dialog of the opening sequence, built on a canvas: the curtain over the scene, the
// frame waiting below the screen with its typed text, and the choice button (the second
// choice button is built hidden; nothing uses it).
namespace sd {
class Camera;
class Entity;
}  // namespace sd
class DiaLog;

namespace content {

/// The dialog under `canvas`; `camera` is the one it closes in with (may be nullptr).
DiaLog& buildDiaLog(sd::Entity& canvas, sd::Camera* camera);

}  // namespace content
