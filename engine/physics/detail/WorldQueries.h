#pragma once
// The overlap and ray queries of PhysicsWorld, on its Box2D world (already synced by the
// caller). Results in collider creation order (rays: nearest first); a collider whose Entity
// layer is outside the mask, or a trigger when triggers are ignored, is skipped.
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsWorld.h"

class b2World;

namespace sd::detail {

/// The layer an Entity's colliders filter and query with (out-of-range layers count as 0).
int filterLayerOf(const Entity& e);

std::vector<Collider*> overlapCircle(b2World& world, Vec2 point, float radius, std::uint32_t mask,
                                     QueryTriggers triggers);
std::vector<Collider*> overlapPoint(b2World& world, Vec2 point, std::uint32_t mask,
                                    QueryTriggers triggers);
std::vector<Collider*> overlapBox(b2World& world, Vec2 center, Vec2 size, float angle,
                                  std::uint32_t mask, QueryTriggers triggers);
std::vector<RaycastHit> raycast(b2World& world, Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t mask, QueryTriggers triggers);

}  // namespace sd::detail
