/*
 * Fits sprites to world sizes and looks up physics layers by name. applyFieldCollisionRules goes
 * through fieldLayer, so running out of layers stops it with an exception.
 */
#include "content/templates/FieldKit.h"

#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsLayers.h"

namespace content {

sd::Sprite spriteOfWidth(std::string_view artPath, float worldWidth) {
    sd::Sprite s = sd::Sprite::load(artPath);
    const float px = static_cast<float>(s.pixelRect().w);
    // Art 128 pixels wide drawn 0.5 units wide gets 256 pixels per unit. A worldWidth of zero or
    // less, or art with no width, keeps the loaded density, which also avoids dividing by zero.
    if (worldWidth > 0 && px > 0) s.pixelsPerUnit = px / worldWidth;
    return s;
}

int fieldLayer(std::string_view name) {
    const int i = sd::PhysicsLayers::define(name);
    if (i < 0) throw std::runtime_error("no free physics layer for " + std::string(name));
    return i;
}

void applyFieldCollisionRules() {
    const int enemyBullet = fieldLayer("EmenyBullet");
    sd::PhysicsLayers::setCollision(enemyBullet, fieldLayer("Emeny"), false);
    sd::PhysicsLayers::setCollision(enemyBullet, enemyBullet, false);
    // The enemies' sensing parts (the bomber's circle, the laser's beam, the bombs) meet the
    // ship only.
    sd::PhysicsLayers::setCollisionMask(fieldLayer("EmenyTrigger"),
                                        sd::PhysicsLayers::maskOf(fieldLayer("Player")));
}

}  // namespace content
