/*
 * Turns timed keys and events into a clip that can be sampled at a given moment. The typed track
 * methods wrap a setter and its keys in a KeyTrack and hand it to addTrack, which stores it for
 * sharing between copies and updates lastTime_, the length used when none is set. sample() passes
 * the caller's time to the tracks, which write through their setters. Events and the tween builder
 * are just stored here for the Animator, which also keeps the play head.
 */
#include "engine/animator/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Entity.h"

namespace sd {

namespace detail {

/// One property animated by keys.
class ClipTrack {
public:
    virtual ~ClipTrack() = default;
    virtual void sample(float seconds) const = 0;
    virtual float lastTime() const = 0;
};

namespace {

template <class T>
T lerpValue(const T& a, const T& b, float e) {
    if constexpr (std::is_same_v<T, Color>) {
        return Color::lerp(a, b, e);
    } else {
        return a + (b - a) * e;
    }
}

template <class T, bool Step>
class KeyTrack final : public ClipTrack {
public:
    KeyTrack(std::function<void(T)> set, std::vector<Keyframe<T>> keys)
        : set_(std::move(set)), keys_(std::move(keys)) {
        // Keys may be given in any order. The sort is stable, and sample() relies on that for
        // jumps: with keys at 0, 0.5, 0.5 and 1 s, the value runs up to the first 0.5 key and
        // continues from the second.
        std::stable_sort(
            keys_.begin(), keys_.end(),
            [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    }

    void sample(float t) const override {
        if (!set_ || keys_.empty()) return;
        // The end values hold outside the keys. After these two returns t lies before the last
        // key, so the scan below stops on a key that has a successor and keys_[k + 1] exists.
        if (t <= keys_.front().time) return set_(keys_.front().value);
        if (t >= keys_.back().time) return set_(keys_.back().value);
        // The segment [k, k + 1) holding t; tracks have few keys, a scan is enough.
        size_t k = 0;
        while (k + 1 < keys_.size() && keys_[k + 1].time <= t) ++k;
        const Keyframe<T>& a = keys_[k];
        if constexpr (Step) {
            set_(a.value);
        } else {
            const Keyframe<T>& b = keys_[k + 1];
            // With keys at 0.2 and 0.6 s, t = 0.3 gives 0.1 / 0.4 = 0.25, which the earlier key's
            // ease then bends.
            const float span = b.time - a.time;
            const float e = a.ease.evaluate(span > 0.0f ? (t - a.time) / span : 1.0f);
            set_(e >= 1.0f ? b.value : lerpValue(a.value, b.value, e));
        }
    }

    float lastTime() const override { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::function<void(T)> set_;
    std::vector<Keyframe<T>> keys_;
};

}  // namespace
}  // namespace detail

AnimationClip::AnimationClip(float seconds, bool loop) : duration_(seconds), loop_(loop) {}

AnimationClip& AnimationClip::setLoop(bool loop) {
    loop_ = loop;
    return *this;
}

AnimationClip& AnimationClip::setDuration(float seconds) {
    duration_ = seconds;
    return *this;
}

// A length of 0 counts as set; a negative one follows the content. With -1, a last key at 0.3 s
// and a last event at 0.5 s, the clip lasts 0.5 s.
float AnimationClip::duration() const {
    return duration_ >= 0.0f ? duration_ : lastTime_;
}

// Tracks are sampled in the order they were added, so if two write the same property, the later
// one wins.
AnimationClip& AnimationClip::addTrack(std::shared_ptr<const detail::ClipTrack> track) {
    lastTime_ = std::max(lastTime_, track->lastTime());
    tracks_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::floatTrack(std::function<void(float)> set,
                                         std::vector<Keyframe<float>> keys) {
    return addTrack(
        std::make_shared<detail::KeyTrack<float, false>>(std::move(set), std::move(keys)));
}
AnimationClip& AnimationClip::vec2Track(std::function<void(Vec2)> set,
                                        std::vector<Keyframe<Vec2>> keys) {
    return addTrack(
        std::make_shared<detail::KeyTrack<Vec2, false>>(std::move(set), std::move(keys)));
}
AnimationClip& AnimationClip::vec3Track(std::function<void(Vec3)> set,
                                        std::vector<Keyframe<Vec3>> keys) {
    return addTrack(
        std::make_shared<detail::KeyTrack<Vec3, false>>(std::move(set), std::move(keys)));
}
AnimationClip& AnimationClip::colorTrack(std::function<void(Color)> set,
                                         std::vector<Keyframe<Color>> keys) {
    return addTrack(
        std::make_shared<detail::KeyTrack<Color, false>>(std::move(set), std::move(keys)));
}
AnimationClip& AnimationClip::intTrack(std::function<void(int)> set,
                                       std::vector<Keyframe<int>> keys) {
    return addTrack(std::make_shared<detail::KeyTrack<int, true>>(std::move(set), std::move(keys)));
}
AnimationClip& AnimationClip::boolTrack(std::function<void(bool)> set,
                                        std::vector<Keyframe<bool>> keys) {
    return addTrack(
        std::make_shared<detail::KeyTrack<bool, true>>(std::move(set), std::move(keys)));
}

// The setter keeps a bare pointer to the Entity, and copies of the clip share it, so the Entity
// has to outlive any copy that is still sampled.
AnimationClip& AnimationClip::localPosition(Entity& e, std::vector<Keyframe<Vec3>> keys) {
    Entity* p = &e;
    return vec3Track([p](Vec3 v) { p->setLocalPosition(v); }, std::move(keys));
}
AnimationClip& AnimationClip::localRotation(Entity& e, std::vector<Keyframe<Vec3>> keys) {
    Entity* p = &e;
    return vec3Track([p](Vec3 v) { p->setLocalEulerAngles(v); }, std::move(keys));
}
AnimationClip& AnimationClip::localScale(Entity& e, std::vector<Keyframe<Vec3>> keys) {
    Entity* p = &e;
    return vec3Track([p](Vec3 v) { p->setLocalScale(v); }, std::move(keys));
}
AnimationClip& AnimationClip::active(Entity& e, std::vector<Keyframe<bool>> keys) {
    Entity* p = &e;
    return boolTrack([p](bool on) { p->setActive(on); }, std::move(keys));
}

AnimationClip& AnimationClip::event(float time, std::string name) {
    Event ev{std::max(0.0f, time), std::move(name), {}};
    lastTime_ = std::max(lastTime_, ev.time);
    // upper_bound places the event behind those with an equal time, so events of one moment fire
    // in the order they were added. Animator::fireEvents walks the list as it stands and needs it
    // sorted.
    auto at = std::upper_bound(events_.begin(), events_.end(), ev.time,
                               [](float t, const Event& x) { return t < x.time; });
    events_.insert(at, std::move(ev));
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::function<void()> call) {
    Event ev{std::max(0.0f, time), {}, std::move(call)};
    lastTime_ = std::max(lastTime_, ev.time);
    auto at = std::upper_bound(events_.begin(), events_.end(), ev.time,
                               [](float t, const Event& x) { return t < x.time; });
    events_.insert(at, std::move(ev));
    return *this;
}

// Without a length, duration() gives 0 as long as no track or event is added; Animator::enter then
// takes the length from the tween it builds.
AnimationClip AnimationClip::fromTween(std::function<Tween(Entity&)> build, float seconds) {
    AnimationClip clip(seconds);
    clip.build_ = std::move(build);
    return clip;
}

void AnimationClip::sample(float seconds) const {
    for (const auto& t : tracks_) t->sample(seconds);
}

}  // namespace sd
