#pragma once
// The caption a signal source gets while the scan passes: a Lable Entity tagged "lable" with
// its polyline (child 0) and a world-space canvas holding the caption text at
// "Canvas/文本显示". Built into whatever carries a signal source.
namespace sd {
class Entity;
class Scene;
}  // namespace sd

namespace content {

/// Adds the caption under `parent`, drawn from `source` and following it as it drifts.
sd::Entity& buildSignalCaption(sd::Scene& scene, sd::Entity& parent, sd::Entity& source);

}  // namespace content
