#pragma once
// What an animator state plays: keyframe tracks (property setters over time), a tween built
// when the state is entered, and animation events at clip times. Built in code by content:
//
//     AnimationClip open(0.5f);                      // 0.5 s, plays once
//     open.localScale(panel, {{0.0f, {0, 0, 1}}, {0.5f, {1, 1, 1}, Ease::OutBack}})
//         .colorTrack([img](Color c) { img->setColor(c); }, {{0, Color::clear()}, {0.2f,
//         Color::white()}}) .event(0.5f, "OpenAfter");                 // calls the handler bound
//         by that name
//
//     AnimationClip pulse = AnimationClip::fromTween([](Entity& e) {
//         return Tweens::scale(e, 1.2f, 0.4f).setLoops(2, LoopType::Yoyo);
//     }).setLoop(true);
//
// Times are seconds from the start of the clip. A track holds its first value before its first
// key and its last value after its last key. Between two keys the value moves with the ease
// of the earlier key (Linear unless given); bool and int tracks step (each key's value holds
// until the next key). A clip copies cheaply: its tracks are shared.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace sd {

class Entity;

template <class T>
struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    T value{};
    Ease ease = Ease::Linear;  // how the value moves from this key to the next
};

namespace detail {
class ClipTrack;
}

class AnimationClip {
public:
    struct Event {
        float time = 0.0f;
        std::string name;            // dispatched to Animator::bindEvent handlers
        std::function<void()> call;  // or called directly
    };

    /// A clip of `seconds` (negative: as long as its last key or event), looping or not.
    explicit AnimationClip(float seconds = -1.0f, bool loop = false);

    AnimationClip& setLoop(bool loop);
    bool loops() const { return loop_; }
    AnimationClip& setDuration(float seconds);
    /// Seconds of one pass: as set, or up to the last key or event. For a clip built from a
    /// tween without a set duration, the tween's full length (Animator knows it once built).
    float duration() const;

    // --- keyframe tracks
    AnimationClip& floatTrack(std::function<void(float)> set, std::vector<Keyframe<float>> keys);
    AnimationClip& vec2Track(std::function<void(Vec2)> set, std::vector<Keyframe<Vec2>> keys);
    AnimationClip& vec3Track(std::function<void(Vec3)> set, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& colorTrack(std::function<void(Color)> set, std::vector<Keyframe<Color>> keys);
    AnimationClip& intTrack(std::function<void(int)> set, std::vector<Keyframe<int>> keys);
    AnimationClip& boolTrack(std::function<void(bool)> set, std::vector<Keyframe<bool>> keys);
    /// Transform tracks of an Entity that lives as long as the animator (itself or a child).
    AnimationClip& localPosition(Entity& e, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& localRotation(Entity& e, std::vector<Keyframe<Vec3>> keys);  // Euler degrees
    AnimationClip& localScale(Entity& e, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& active(Entity& e, std::vector<Keyframe<bool>> keys);

    // --- events: fired once each time the clip's play head reaches their time
    AnimationClip& event(float time, std::string name);
    AnimationClip& event(float time, std::function<void()> call);
    const std::vector<Event>& events() const { return events_; }

    // --- a clip played by a tween
    /// `build` makes the tween when the state is entered (bound to the animator's Entity or
    /// its children); the animator then drives it by time and kills it when the state ends.
    static AnimationClip fromTween(std::function<Tween(Entity&)> build, float seconds = -1.0f);
    const std::function<Tween(Entity&)>& tweenBuilder() const { return build_; }
    bool hasExplicitDuration() const { return duration_ >= 0.0f; }

    /// Writes every track's value at `seconds` into the clip (engine-internal: Animator).
    void sample(float seconds) const;

private:
    AnimationClip& addTrack(std::shared_ptr<const detail::ClipTrack> track);

    float duration_ = -1.0f;
    float lastTime_ = 0.0f;  // latest key or event
    bool loop_ = false;
    std::vector<std::shared_ptr<const detail::ClipTrack>> tracks_;
    std::vector<Event> events_;  // sorted by time
    std::function<Tween(Entity&)> build_;
};

}  // namespace sd
