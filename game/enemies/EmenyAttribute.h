#pragma once
// The record every enemy Entity carries: its path-finding parts, the bullet it fires, its
// detection range, its sprite, hit points and drop chance. Values come from the enemy's
// template; the kind takes the path-finding parts and the sprite when it is created. The base
// and the kind both point at this one record.
#include <string>

#include "engine/scene/Component.h"

namespace sd {
class EntityTemplate;
class NavDestinationSetter;
class NavFollower;
class NavSeeker;
class SpriteRenderer;
}  // namespace sd

class EmenyAttribute : public sd::Component {
public:
    // --- path finding (taken by the kind at creation)
    /// Computes paths on the sector's graph.
    sd::NavSeeker* pathQuery = nullptr;
    /// Moves the enemy along its path while its movement switch is on, and turns it to its
    /// heading while its turning switch is on.
    sd::NavFollower* pathFollower = nullptr;
    /// Holds the Entity the follower goes to.
    sd::NavDestinationSetter* destinationSetter = nullptr;

    /// The projectile the enemy fires (released through its pool by template).
    const sd::EntityTemplate* bullet = nullptr;
    /// Detection range, world units.
    float rangeOffset = 6.0f;
    sd::SpriteRenderer* spriteRenderer = nullptr;
    /// Name of the sprite's material; nothing in play changes it.
    std::string material = "Sprites-Default";
    int HP = 3;
    /// Hit points given back when a dead enemy returns to its pool.
    int initHP = 3;
    /// The laser kind's beam is out.
    bool isNotMove = false;
    /// Chance of a coin at death, 0..1.
    float coinProbability = 0.3f;
    /// 2: the standard enemy fires three bullets a volley.
    int levelType = 0;
    /// A body contact with the ship pushes the enemy back while set.
    bool isBounch = false;
};
