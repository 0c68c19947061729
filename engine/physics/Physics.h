#pragma once
// The physics module in one include: rigid bodies, colliders, layers, the per-scene world
// and its queries. Read PhysicsWorld.h for the order of a physics step and the contact rules.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
