#pragma once
// Named physics layers (0..31) and the collision matrix, shared by every scene of the process
// (they are project settings, not scene data). An Entity's layer (Entity::setLayer) decides
// which colliders its colliders meet: two colliders touch only when the matrix lets their
// layers collide. Layer masks for queries are bit sets: bit n stands for layer n.
//
// Built in: 0 "Default", 2 "Ignore Raycast" (left out of kDefaultQueryMask, as queries
// without an explicit mask skip it). define() gives other names the lowest free index from
// 8 on. Every pair of layers collides until setCollision(a, b, false).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sd {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDefaultQueryMask = ~(1u << kIgnoreRaycast);

    /// Index of the layer called `name`, defining it first if needed; -1 when all are taken.
    static int define(std::string_view name);
    /// Names a fixed index (replacing its old name); false for an index outside 0..31 or a
    /// name already used by another index.
    static bool define(std::string_view name, int index);
    /// Index of a defined layer, or -1.
    static int nameToLayer(std::string_view name);
    /// Name of a layer, or "" when it has none.
    static std::string layerToName(int layer);
    /// Mask with the bits of the named layers; unknown names add nothing.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t maskOf(int layer) {
        return layer >= 0 && layer < kCount ? 1u << layer : 0u;
    }

    /// Lets colliders on layers a and b touch (or not); symmetric.
    static void setCollision(int a, int b, bool collide);
    static bool collides(int a, int b);
    /// The layers that `layer` collides with, as a mask.
    static std::uint32_t collisionMask(int layer);
    /// Replaces the whole row of `layer` (and the matching column).
    static void setCollisionMask(int layer, std::uint32_t mask);

    /// Changes whenever the matrix changes (the physics worlds re-filter their contacts).
    static std::uint64_t matrixVersion();
    /// Back to the built-in names and a matrix where everything collides (tests).
    static void reset();
};

}  // namespace sd
