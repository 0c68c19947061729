#pragma once
// Names of the ship's templates that no pooled kind names, and the bullet's builder.
namespace sd {
class Entity;
class Scene;
}  // namespace sd

namespace content {

struct BulletData;

/// The dash afterimage.
inline constexpr const char* kCanyingTemplate = "ship.canying";

/// The bullet of every shooter, its kinds' settings taken from `bullets` (the game's bullet
/// template passes bullets.json; a test may pass a table of its own).
sd::Entity& buildBullet(sd::Scene& scene, const BulletData& bullets);

}  // namespace content
