#pragma once
// Making tweens. Every tween is bound to an Entity: it runs in that Entity's scene and dies
// with it (see TweenSystem for timing and the inactive-target rule). Durations are in
// seconds; positions in world units (local ones in the parent's units), angles in degrees,
// colours 0..1. Easing starts as Ease::OutQuad, except text typing, shakes and punches
// (Linear) and sequences (Linear time).
//
//     Tweens::moveY(ship, 0.0f, 1.4f).onComplete([this] { arrived(); });
//     Tweens::scale(ship, {2.1f, 2.1f, 2.1f}, 1.0f).setEase(Ease::InQuint);
//     Tweens::scale(nei, {0.6f, 0.6f, 0.2f}, 0.6f).setRelative().setLoops(-1, LoopType::Yoyo);
//     Tweens::shakeRotation(rock, {.duration = 0.3f, .strength = {2, 2, 1}, .vibrato = 12,
//                                  .randomness = 90, .fadeOut = false});
//     Tweens::typeText(entity(), [this](const std::string& s) { text->setText(s); }, line, 1.0f);
//     Tweens::to(entity(), [this] { return shown; }, [this](float v) { show(v); }, 120.0f, 1.0f);
//
// Other modules add their own shortcuts on top of Tweens::to, bound to the component's
// Entity, for example a sprite's alpha:
//
//     Tween fadeTo(SpriteRenderer& s, float alpha, float seconds) {
//         return Tweens::to(s.entity(), [&s] { return s.color().a; },
//                           [&s](float a) { s.setColor(s.color().withAlpha(a)); }, alpha, seconds);
//     }
//
// Capturing the component by reference is safe as long as it lives as long as its Entity
// (the tween dies with the Entity). A component that can be removed before its Entity keeps
// the handles of its tweens and kills them in its onDestroy.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace sd {

class Entity;
namespace detail {
struct TweenRecord;
}

/// How rotation tweens to absolute angles turn. Shortest: each axis the shortest way round
/// (350 -> 0 turns +10 degrees) and the exact target is written at the end. AsGiven: straight
/// from the start angle to the number given (0 -> 720 turns twice).
enum class RotateMode : std::uint8_t { Shortest, AsGiven };

/// A shake: the value jumps around its start and comes back to it at the end.
struct ShakeDef {
    float duration = 1.0f;     // seconds
    Vec3 strength{1, 1, 1};    // largest offset per axis (world units, degrees or scale);
                               // in 2D, rotations turn about z
    float vibrato = 10.0f;     // shakes per second (at least two per shake)
    float randomness = 90.0f;  // degrees 0..180: how far each new direction may turn away from
                               // straight back (0 = strictly back and forth)
    bool fadeOut = true;       // the offsets shrink to nothing towards the end
    // The directions come from the cosmetic random stream: a shake only shows. A shake that
    // turns or moves a body the simulation meets is part of the run and draws from the
    // gameplay stream, so it replays from the seed whatever the looks drew before it.
    bool gameplay = false;
};

/// A punch: the value is kicked by `punch`, swings back past its start and settles there.
struct PunchDef {
    float duration = 1.0f;    // seconds
    Vec3 punch{1, 1, 0};      // the first kick, per axis
    float vibrato = 10.0f;    // swings per second (at least two)
    float elasticity = 1.0f;  // 0..1: how far it swings back beyond the start (1 = as far)
};

/// The functions that make tweens (see the top of this file).
class Tweens {
public:
    // --- any value through a getter and a setter (float, int, Vec2, Vec3, Color)
    /// The value type comes from the getter; the end value is converted to it.
    template <class Get, class Set>
    static Tween to(Entity& owner, Get&& get, Set&& set,
                    std::decay_t<std::invoke_result_t<Get&>> end, float duration) {
        using T = std::decay_t<std::invoke_result_t<Get&>>;
        return make(owner, std::function<T()>(std::forward<Get>(get)),
                    std::function<void(T)>(std::forward<Set>(set)), end, duration);
    }
    /// A plain variable that lives as long as `owner` (a Behaviour's field).
    template <class T>
    static Tween to(Entity& owner, T& field, std::type_identity_t<T> end, float duration) {
        return make(owner, std::function<T()>([&field] { return field; }),
                    std::function<void(T)>([&field](T v) { field = v; }), end, duration);
    }

    // --- text typed over a duration (rich-text tags kept whole; see RichTextTyping.h)
    /// Calls `set` with the typed prefix whenever it grows, from "" to the whole text.
    static Tween typeText(Entity& owner, std::function<void(const std::string&)> set,
                          std::string text, float duration);

    // --- the transform of an Entity
    static Tween move(Entity& e, Vec3 to, float duration);  // world position
    static Tween moveX(Entity& e, float to, float duration);
    static Tween moveY(Entity& e, float to, float duration);
    static Tween moveZ(Entity& e, float to, float duration);
    static Tween localMove(Entity& e, Vec3 to, float duration);
    static Tween localMoveX(Entity& e, float to, float duration);
    static Tween localMoveY(Entity& e, float to, float duration);
    static Tween localMoveZ(Entity& e, float to, float duration);
    /// World Euler angles (degrees).
    static Tween rotate(Entity& e, Vec3 to, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween rotateZ(Entity& e, float to, float duration,
                         RotateMode mode = RotateMode::Shortest);
    static Tween localRotate(Entity& e, Vec3 to, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween localRotateZ(Entity& e, float to, float duration,
                              RotateMode mode = RotateMode::Shortest);
    /// Local scale: all three axes, one value for all three, or one axis.
    static Tween scale(Entity& e, Vec3 to, float duration);
    static Tween scale(Entity& e, float to, float duration);
    static Tween scaleX(Entity& e, float to, float duration);
    static Tween scaleY(Entity& e, float to, float duration);
    static Tween scaleZ(Entity& e, float to, float duration);

    // --- shakes and punches of the local position, local rotation or local scale. Random
    // draws come from sd::Random when the shake starts, so a seeded run replays it.
    static Tween shakePosition(Entity& e, const ShakeDef& def);
    static Tween shakeRotation(Entity& e, const ShakeDef& def);
    static Tween shakeScale(Entity& e, const ShakeDef& def);
    static Tween punchPosition(Entity& e, const PunchDef& def);
    static Tween punchRotation(Entity& e, const PunchDef& def);
    static Tween punchScale(Entity& e, const PunchDef& def);
    /// Shake or punch of any Vec3 through a getter and a setter.
    static Tween shake(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       const ShakeDef& def);
    static Tween punch(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       const PunchDef& def);

    // --- timelines
    static Sequence sequence(Entity& owner);

    // --- by target
    /// Kills every tween bound to the Entity (completing each first when asked); returns how
    /// many were killed.
    static int killAll(const Entity& target, bool complete = false);
    /// Live tweens bound to the Entity.
    static int count(const Entity& target);

private:
    static Tween handle(const detail::TweenRecord& r);
    static Tween make(Entity& owner, std::function<float()> get, std::function<void(float)> set,
                      float end, float duration);
    static Tween make(Entity& owner, std::function<int()> get, std::function<void(int)> set,
                      int end, float duration);
    static Tween make(Entity& owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                      Vec2 end, float duration);
    static Tween make(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                      Vec3 end, float duration);
    static Tween make(Entity& owner, std::function<Color()> get, std::function<void(Color)> set,
                      Color end, float duration);
};

}  // namespace sd
