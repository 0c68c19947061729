/*
 * Builds tweens out of getter and setter closures and hands back light handles to them. A public
 * function packs the closures for one property, value() or start() wraps them in a body and has
 * the TweenSystem of the owner's scene create the record, and handle() reduces that record to slot
 * and generation. Nothing is read or written through the closures here; that begins when the
 * system steps the tween. The Entity shortcuts bind the tween to the same Entity their closures
 * point at, which is what keeps those raw pointers valid.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/SequenceBody.h"
#include "engine/tween/detail/ShakeTween.h"
#include "engine/tween/detail/TextTween.h"
#include "engine/tween/detail/ValueTween.h"

namespace sd {
namespace {

// Common end of every creation path. The ease is set on the record after create, so a setEase
// chained by the caller still replaces it.
detail::TweenRecord& start(Entity& owner, std::unique_ptr<detail::TweenBody> body, float duration,
                           Ease ease) {
    detail::TweenRecord& r =
        owner.scene().system<TweenSystem>().create(owner, std::move(body), duration);
    r.ease = ease;
    return r;
}

// Callers name T themselves, as the compiler cannot deduce it from a lambda passed for a
// std::function. angles is handed to the body and asks for turning the shortest way round.
template <class T>
detail::TweenRecord& value(Entity& owner, std::function<T()> get, std::function<void(T)> set, T end,
                           float duration, bool angles = false) {
    return start(
        owner, std::make_unique<detail::ValueTween<T>>(std::move(get), std::move(set), end, angles),
        duration, Ease::OutQuad);
}

// Each axis tween reads the other axes when it writes, so tweens of different axes combine.
Vec3 withAxis(Vec3 v, int axis, float x) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    // v was passed by value, so the caller's vector is untouched and the changed copy must be
    // used.
    return v;
}
// Same numbering as withAxis: 0 is x, 1 is y, and whatever else is passed means z.
float axisOf(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

// A member rather than a free helper because Tween's constructor is protected and Tweens is its
// friend. The generation is copied now, so the handle goes stale as soon as kill() raises the
// record's.
Tween Tweens::handle(const detail::TweenRecord& r) {
    return Tween(r.slot, r.generation);
}

// One overload per value type; the templates in the header build typed std::function objects, and
// their type picks the overload.
Tween Tweens::make(Entity& owner, std::function<float()> get, std::function<void(float)> set,
                   float end, float duration) {
    return handle(value<float>(owner, std::move(get), std::move(set), end, duration));
}
Tween Tweens::make(Entity& owner, std::function<int()> get, std::function<void(int)> set, int end,
                   float duration) {
    return handle(value<int>(owner, std::move(get), std::move(set), end, duration));
}
Tween Tweens::make(Entity& owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                   Vec2 end, float duration) {
    return handle(value<Vec2>(owner, std::move(get), std::move(set), end, duration));
}
Tween Tweens::make(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                   Vec3 end, float duration) {
    return handle(value<Vec3>(owner, std::move(get), std::move(set), end, duration));
}
Tween Tweens::make(Entity& owner, std::function<Color()> get, std::function<void(Color)> set,
                   Color end, float duration) {
    return handle(value<Color>(owner, std::move(get), std::move(set), end, duration));
}

Tween Tweens::typeText(Entity& owner, std::function<void(const std::string&)> set, std::string text,
                       float duration) {
    // Has no getter, as typing starts from the empty text and not from a current value. Linear
    // keeps the pace even.
    return handle(start(owner, std::make_unique<detail::TextTween>(std::move(set), std::move(text)),
                        duration, Ease::Linear));
}

// --------------------------------------------------------------------------- transforms

Tween Tweens::move(Entity& e, Vec3 to, float duration) {
    // The closures outlive this call and hold this pointer. It stays usable because e is also the
    // owner, and the system kills an Entity's tweens when it is destroyed.
    Entity* p = &e;
    // Writes all three axes on each step, so it does not combine with a moveY on the same Entity:
    // free-running tweens step in creation order and the later one has the last word.
    return handle(value<Vec3>(
        e, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, to, duration));
}

namespace {
detail::TweenRecord& moveAxis(Entity& e, int axis, float to, float duration, bool local) {
    Entity* p = &e;
    // Declared as std::function up front because the lambdas of the two branches have different
    // types.
    std::function<float()> get;
    std::function<void(float)> set;
    if (local) {
        get = [p, axis] { return axisOf(p->localPosition(), axis); };
        // Reads the position again at each write instead of keeping the one from the start. With
        // moveX and moveY running together from (0, 0, 0), X writes (2, 0, 0), then Y reads that
        // and writes (2, 3, 0).
        set = [p, axis](float x) { p->setLocalPosition(withAxis(p->localPosition(), axis, x)); };
    } else {
        get = [p, axis] { return axisOf(p->position(), axis); };
        set = [p, axis](float x) { p->setPosition(withAxis(p->position(), axis, x)); };
    }
    return value<float>(e, std::move(get), std::move(set), to, duration);
}
}  // namespace

Tween Tweens::moveX(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 0, to, duration, false));
}
Tween Tweens::moveY(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 1, to, duration, false));
}
Tween Tweens::moveZ(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 2, to, duration, false));
}
Tween Tweens::localMoveX(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 0, to, duration, true));
}
Tween Tweens::localMoveY(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 1, to, duration, true));
}
Tween Tweens::localMoveZ(Entity& e, float to, float duration) {
    return handle(moveAxis(e, 2, to, duration, true));
}

// The end is relative to the parent, so the Entity still follows a parent that moves meanwhile,
// whereas move() aims at a fixed world point.
Tween Tweens::localMove(Entity& e, Vec3 to, float duration) {
    Entity* p = &e;
    return handle(value<Vec3>(
        e, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, to,
        duration));
}

Tween Tweens::rotate(Entity& e, Vec3 to, float duration, RotateMode mode) {
    Entity* p = &e;
    // The mode becomes the angles flag of the body. From 10 to 300, Shortest turns by -70 degrees
    // and AsGiven by +290.
    return handle(value<Vec3>(
        e, [p] { return p->eulerAngles(); }, [p](Vec3 v) { p->setEulerAngles(v); }, to, duration,
        mode == RotateMode::Shortest));
}

Tween Tweens::rotateZ(Entity& e, float to, float duration, RotateMode mode) {
    Entity* p = &e;
    // Tweens the z angle alone as a float; x and y are read back at each write, so changes made to
    // them meanwhile are kept.
    return handle(value<float>(
        e, [p] { return p->eulerAngles().z; },
        [p](float z) { p->setEulerAngles(withAxis(p->eulerAngles(), 2, z)); }, to, duration,
        mode == RotateMode::Shortest));
}

Tween Tweens::localRotate(Entity& e, Vec3 to, float duration, RotateMode mode) {
    Entity* p = &e;
    return handle(value<Vec3>(
        e, [p] { return p->localEulerAngles(); }, [p](Vec3 v) { p->setLocalEulerAngles(v); }, to,
        duration, mode == RotateMode::Shortest));
}

Tween Tweens::localRotateZ(Entity& e, float to, float duration, RotateMode mode) {
    Entity* p = &e;
    return handle(value<float>(
        e, [p] { return p->localEulerAngles().z; },
        [p](float z) { p->setLocalEulerAngles(withAxis(p->localEulerAngles(), 2, z)); }, to,
        duration, mode == RotateMode::Shortest));
}

Tween Tweens::scale(Entity& e, Vec3 to, float duration) {
    Entity* p = &e;
    return handle(value<Vec3>(
        e, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, duration));
}

// Each axis runs from its own start to the same end, so proportions are not kept: (1, 2, 1)
// towards 3 is (2, 2.5, 2) when half of the change is done.
Tween Tweens::scale(Entity& e, float to, float duration) {
    return scale(e, Vec3{to, to, to}, duration);
}

namespace {
// Needs no local switch like moveAxis, since the scale shortcuts work on the local scale only.
detail::TweenRecord& scaleAxis(Entity& e, int axis, float to, float duration) {
    Entity* p = &e;
    return value<float>(
        e, [p, axis] { return axisOf(p->localScale(), axis); },
        [p, axis](float x) { p->setLocalScale(withAxis(p->localScale(), axis, x)); }, to, duration);
}
}  // namespace

Tween Tweens::scaleX(Entity& e, float to, float duration) {
    return handle(scaleAxis(e, 0, to, duration));
}
Tween Tweens::scaleY(Entity& e, float to, float duration) {
    return handle(scaleAxis(e, 1, to, duration));
}
Tween Tweens::scaleZ(Entity& e, float to, float duration) {
    return handle(scaleAxis(e, 2, to, duration));
}

// --------------------------------------------------------------------------- shakes

Tween Tweens::shake(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    const ShakeDef& def) {
    // The duration goes to the record, which keeps the time, while the body receives the whole
    // definition.
    return handle(start(owner,
                        std::make_unique<detail::ShakeTween>(std::move(get), std::move(set), def),
                        def.duration, Ease::Linear));
}

Tween Tweens::punch(Entity& owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    const PunchDef& def) {
    // Shares the body class with shake; the type of def selects the constructor.
    return handle(start(owner,
                        std::make_unique<detail::ShakeTween>(std::move(get), std::move(set), def),
                        def.duration, Ease::Linear));
}

namespace {
// These small factories keep one getter and one setter per local property, used by both the shake
// and the punch shortcut. The pointer must belong to the tween's owner, or it could outlive its
// Entity.
std::function<Vec3()> localPositionOf(Entity* p) {
    return [p] { return p->localPosition(); };
}
std::function<void(Vec3)> setLocalPositionOf(Entity* p) {
    return [p](Vec3 v) { p->setLocalPosition(v); };
}
std::function<Vec3()> localEulerOf(Entity* p) {
    return [p] { return p->localEulerAngles(); };
}
std::function<void(Vec3)> setLocalEulerOf(Entity* p) {
    return [p](Vec3 v) { p->setLocalEulerAngles(v); };
}
std::function<Vec3()> localScaleOf(Entity* p) {
    return [p] { return p->localScale(); };
}
std::function<void(Vec3)> setLocalScaleOf(Entity* p) {
    return [p](Vec3 v) { p->setLocalScale(v); };
}
}  // namespace

// e is passed both as owner and as the source of the closures, which ties their lifetimes
// together.
Tween Tweens::shakePosition(Entity& e, const ShakeDef& def) {
    return shake(e, localPositionOf(&e), setLocalPositionOf(&e), def);
}
Tween Tweens::shakeRotation(Entity& e, const ShakeDef& def) {
    return shake(e, localEulerOf(&e), setLocalEulerOf(&e), def);
}
// strength is an offset in scale units: the default of 1 on a scale of 1 can reach from 0 to 2, so
// small values suit this best.
Tween Tweens::shakeScale(Entity& e, const ShakeDef& def) {
    return shake(e, localScaleOf(&e), setLocalScaleOf(&e), def);
}
Tween Tweens::punchPosition(Entity& e, const PunchDef& def) {
    return punch(e, localPositionOf(&e), setLocalPositionOf(&e), def);
}
// The default punch of (1, 1, 0) leaves z alone, so a turn in the 2D plane needs an explicit z
// value.
Tween Tweens::punchRotation(Entity& e, const PunchDef& def) {
    return punch(e, localEulerOf(&e), setLocalEulerOf(&e), def);
}
Tween Tweens::punchScale(Entity& e, const PunchDef& def) {
    return punch(e, localScaleOf(&e), setLocalScaleOf(&e), def);
}

// --------------------------------------------------------------------------- sequences, targets

Sequence Tweens::sequence(Entity& owner) {
    // Begins empty with length 0. postUpdate takes its first step in this same frame, so children
    // belong in it right after this call.
    detail::TweenRecord& r =
        start(owner, std::make_unique<detail::SequenceBody>(), 0.0f, Ease::Linear);
    r.isSequence = true;
    return Sequence(r.slot, r.generation);
}

// findSystem gives null for a scene without a tween system; there is then nothing to kill and the
// answer is 0.
int Tweens::killAll(const Entity& target, bool complete) {
    auto* sys = target.scene().findSystem<TweenSystem>();
    return sys ? sys->killAll(target, complete) : 0;
}

// Killed tweens drop out at once, before their slots are swept. Sequences and their children are
// listed separately: a sequence owned by a ship with two moves of that ship counts as 3.
int Tweens::count(const Entity& target) {
    auto* sys = target.scene().findSystem<TweenSystem>();
    return sys ? sys->countFor(target) : 0;
}

}  // namespace sd
