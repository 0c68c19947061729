/*
 * Builds a timeline by editing the sequence's pooled record and its body. Each adding method first
 * resolves its handle through editable(); those taking a tween then check it with joinable() and
 * store it with place(). A refused addition changes nothing and still returns the sequence, so a
 * call chain carries on. The record's duration marks where the next append goes, and the body's
 * lastStart marks where the next join goes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/detail/SequenceBody.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd {

using detail::SequenceBody;
using detail::TweenPool;
using detail::TweenRecord;

namespace {

// The sequence record, if it may still be changed.
TweenRecord* editable(std::uint32_t slot, std::uint32_t generation) {
    TweenRecord* s = TweenPool::instance().find(slot, generation);
    if (!s || !s->isSequence) return nullptr;
    if (s->started) {
        Log::write("补间序列已开始播放，不能再添加内容");
        return nullptr;
    }
    return s;
}

SequenceBody& bodyOf(TweenRecord& s) {
    // The cast relies on the isSequence check in editable(), so pass only records obtained from
    // there.
    return static_cast<SequenceBody&>(*s.body);
}

// The child record if it may join the sequence: fresh, free, same scene, not an ancestor.
TweenRecord* joinable(TweenRecord& s, std::uint32_t slot, std::uint32_t generation) {
    TweenRecord* c = TweenPool::instance().find(slot, generation);
    if (!c) return nullptr;
    if (c->started || c->parent || c->system != s.system) {
        Log::write("补间已开始或已在别的序列中，不能加入序列");
        return nullptr;
    }
    // Walks from the sequence up through its parents, where slot 0 means no parent. Without this
    // check a cycle of parents could form.
    for (TweenRecord* p = &s; p; p = p->parent ? &TweenPool::instance().at(p->parent) : nullptr)
        if (p == c) return nullptr;  // a sequence cannot contain itself
    if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence go on
    // Claims the child, so a later attempt to add it anywhere is refused. Callers must go on to
    // place() it.
    c->parent = s.slot;
    return c;
}

void place(TweenRecord& s, TweenRecord& c, double at, bool front) {
    SequenceBody& body = bodyOf(s);
    const double span = c.totalDuration();
    body.add({at, span, c.slot, c.generation, {}}, front);
    body.lastStart = at;
    // The timeline grows only when the child ends past it: on a 2 s timeline, a 1 s child at 0.5
    // leaves 2, and a 3 s child makes it 3.5.
    s.duration = static_cast<float>(std::max<double>(s.duration, at + span));
}

}  // namespace

Sequence& Sequence::append(Tween t) {
    if (TweenRecord* s = editable(slot_, generation_))
        if (TweenRecord* c = joinable(*s, t.slot_, t.generation_))
            place(*s, *c, s->duration, false);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    if (TweenRecord* s = editable(slot_, generation_))
        if (TweenRecord* c = joinable(*s, t.slot_, t.generation_))
            place(*s, *c, bodyOf(*s).lastStart, false);
    return *this;
}

Sequence& Sequence::insert(float seconds, Tween t) {
    if (TweenRecord* s = editable(slot_, generation_))
        if (TweenRecord* c = joinable(*s, t.slot_, t.generation_))
            place(*s, *c, std::max(0.0f, seconds), false);
    return *this;
}

Sequence& Sequence::prepend(Tween t) {
    if (TweenRecord* s = editable(slot_, generation_)) {
        if (TweenRecord* c = joinable(*s, t.slot_, t.generation_)) {
            const double span = c->totalDuration();
            // The existing entries must move before the new one is stored, or it would be shifted
            // too. Prepending 0.5 s to a 2 s timeline gives 2.5, which place() then leaves alone.
            bodyOf(*s).shift(span);
            s->duration = static_cast<float>(s->duration + span);
            place(*s, *c, 0.0, true);
        }
    }
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenRecord* s = editable(slot_, generation_)) {
        // Remembers the start of the pause, not its end: after a 1 s tween and a 0.5 s interval,
        // join() starts at 1 and append() at 1.5.
        bodyOf(*s).lastStart = s->duration;
        // A negative interval counts as 0, so the timeline cannot shrink.
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (TweenRecord* s = editable(slot_, generation_)) {
        const float d = std::max(0.0f, seconds);
        bodyOf(*s).shift(d);
        // A following join() starts together with the new pause, not with the entries moved behind
        // it.
        bodyOf(*s).lastStart = 0.0;
        s->duration += d;
    }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenRecord* s = editable(slot_, generation_)) {
        // A callback has no child, hence the zero slot and generation. It takes no time, so the
        // next append() starts at this same moment.
        bodyOf(*s).add({s->duration, 0.0, 0, 0, std::move(fn)}, false);
        bodyOf(*s).lastStart = s->duration;
    }
    return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> fn) {
    if (TweenRecord* s = editable(slot_, generation_)) {
        const double at = std::max(0.0f, seconds);
        bodyOf(*s).add({at, 0.0, 0, 0, std::move(fn)}, false);
        bodyOf(*s).lastStart = at;
        // A callback beyond the end lengthens the timeline: at 3 s on a 1 s timeline, the duration
        // becomes 3.
        s->duration = static_cast<float>(std::max<double>(s->duration, at));
    }
    return *this;
}

Sequence& Sequence::joinCallback(std::function<void()> fn) {
    // Leaves lastStart and the duration as they are, so further joins share the same start time.
    if (TweenRecord* s = editable(slot_, generation_))
        bodyOf(*s).add({bodyOf(*s).lastStart, 0.0, 0, 0, std::move(fn)}, false);
    return *this;
}

}  // namespace sd
