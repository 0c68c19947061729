#pragma once
// What took a hit point off the ship: the run's news carries it with every hit, so the HUD,
// the session summary and the pilot bot can tell a stray bullet from a ram or a laser.

enum class HurtSource {
    Unknown = 0,   // a caller that does not say (tests, tools)
    EnemyBullet,   // a standard enemy's bullet
    TurretBullet,  // a turret's bullet
    Laser,         // a laser enemy's beam
    FlashDash,     // a flash enemy dashing into the ship
    Bomber,        // a bomber's blast
    Bomb,          // a dropped bomb going off
    Ram,           // a body contact with an enemy
    Buff,          // a buff that costs hit points
};

/// A short English name for logs and summaries ("enemy bullet", "ram" …).
inline const char* hurtSourceName(HurtSource s) {
    switch (s) {
        case HurtSource::Unknown: return "unknown";
        case HurtSource::EnemyBullet: return "enemy bullet";
        case HurtSource::TurretBullet: return "turret bullet";
        case HurtSource::Laser: return "laser";
        case HurtSource::FlashDash: return "flash dash";
        case HurtSource::Bomber: return "bomber";
        case HurtSource::Bomb: return "bomb";
        case HurtSource::Ram: return "ram";
        case HurtSource::Buff: return "buff";
    }
    return "unknown";
}
