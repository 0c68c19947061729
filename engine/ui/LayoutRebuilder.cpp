/*
 * Lays out a subtree in two passes, widths and then heights. In each, applyAxis walks from parent
 * to child: a fitter sizes its own rect, then a group places its children, then the walk goes
 * down. Measuring runs the other way: sizes() asks groupSizes, which asks sizes() again for each
 * child whose size the group controls. Both directions share the memo of the running pass through
 * gMemo, so a child is measured once per axis.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {
namespace {

// Sizes computed during one axis pass of rebuild(): nested groups ask for the same child many
// times, and nothing a pass changes alters the sizes it asks for (widths are set before any
// height is asked).
struct Memo {
    int axis = 0;
    std::unordered_map<const RectTransform*, LayoutSizes> sizes;
};
// Null outside rebuild(), where sizes() measures afresh on each call. It is a plain global without
// a lock, so layout must stay on one thread at a time.
Memo* gMemo = nullptr;

// Puts the former memo back on exit, so a rebuild started inside another one gets its own sizes
// and leaves the outer ones usable.
struct MemoScope {
    Memo memo;
    Memo* previous;
    explicit MemoScope(int axis) : previous(gMemo) {
        memo.axis = axis;
        gMemo = &memo;
    }
    ~MemoScope() { gMemo = previous; }
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;
};

// The first active T on `e`; the layout asks this for every Entity of a pass.
template <class T>
T* active(const Entity& e) {
    T* t = e.getComponent<T>();
    if (!t || t->isActiveAndEnabled()) return t;
    T* on = nullptr;  // the first one is off: look for another
    e.forEachComponent<T>([&](T& c) {
        if (!on && c.isActiveAndEnabled()) on = &c;
    });
    return on;
}

float axisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Measuring and placing both take their children from here, in hierarchy order, so the space a
// group reports matches the children it later places.
std::vector<RectTransform*> layoutChildren(const Entity& e) {
    std::vector<RectTransform*> out;
    for (Entity* c : e.children()) {
        if (!c->activeInHierarchy()) continue;
        RectTransform* rt = RectTransform::of(*c);
        if (!rt) continue;
        if (const LayoutElement* le = active<LayoutElement>(*c); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

LayoutSizes childSizes(const LayoutGroup& g, const RectTransform& child, int axis) {
    LayoutSizes s;
    if (g.controlsSize(axis)) {
        s = LayoutRebuilder::sizes(child, axis);
    } else {
        // A child the group does not control reports its present size as both min and preferred,
        // so it never shrinks.
        s.min = s.preferred = axisOf(child.sizeDelta(), axis);
        s.flexible = 0;
    }
    if (g.forceExpands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

float paddingOf(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom;
}

// Along the group's own axis sizes add up; across it the largest child counts. Three children
// preferring 50 with spacing 10 and padding 5 + 5 give 150 + 20 + 10 = 180 along the axis and 50
// plus padding across it.
LayoutSizes groupSizes(const LayoutGroup& g, int axis) {
    const auto children = layoutChildren(g.entity());
    const bool main = axis == static_cast<int>(g.axis());
    LayoutSizes total;
    for (const RectTransform* c : children) {
        const LayoutSizes s = childSizes(g, *c, axis);
        if (main) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // The empty test comes first because size() is unsigned and 0 - 1 would wrap to a huge count.
    const float gaps =
        main && !children.empty() ? g.spacing * static_cast<float>(children.size() - 1) : 0;
    const float pad = paddingOf(g, axis);
    total.min += pad + gaps;
    total.preferred += pad + gaps;
    return total;
}

// Places a child the way a group does: anchored at the group's top-left on that axis.
void setChildAlongAxis(RectTransform& c, int axis, float pos, float size, bool setSize) {
    Vec2 amin = c.anchorMin(), amax = c.anchorMax();
    if (axis == 0) {
        amin.x = amax.x = 0;
    } else {
        amin.y = amax.y = 1;
    }
    // With both anchors on one point, sizeDelta is the size itself, so it is read and written only
    // after this.
    c.setAnchors(amin, amax);
    Vec2 sd = c.sizeDelta();
    if (setSize) {
        (axis == 0 ? sd.x : sd.y) = size;
        c.setSizeDelta(sd);
    } else {
        size = axisOf(sd, axis);
    }
    Vec2 ap = c.anchoredPosition();
    if (axis == 0) {
        ap.x = pos + size * c.pivot().x;
    } else {
        // pos counts down from the top while y points up, hence the signs: pos 10, size 40 and
        // pivot 0.5 give -10 - 20 = -30.
        ap.y = -pos - size * (1 - c.pivot().y);
    }
    c.setAnchoredPosition(ap);
}

void applyGroup(const LayoutGroup& g, int axis) {
    const RectTransform* rt = RectTransform::of(g.entity());
    if (!rt) return;
    const auto children = layoutChildren(g.entity());
    const float size = axisOf(rt->size(), axis);
    const float start = axis == 0 ? g.padding.left : g.padding.top;
    const float inner = size - paddingOf(g, axis);
    const float align =
        axis == 0 ? alignmentX(g.childAlignment) : alignmentFromTop(g.childAlignment);
    const bool control = g.controlsSize(axis);

    // Across the stacking axis each child is fitted alone. One without flexibility stops at its
    // preferred size: with inner 200, preferred 80 and align 0.5 it gets 80 and starts 60 past the
    // padding.
    if (axis != static_cast<int>(g.axis())) {
        for (RectTransform* c : children) {
            const LayoutSizes s = childSizes(g, *c, axis);
            const float want = control
                                   ? math::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred)
                                   : axisOf(c->sizeDelta(), axis);
            setChildAlongAxis(*c, axis, start + (inner - want) * align, want, control);
        }
        return;
    }

    // These totals already contain padding and gaps, so they are compared with the full size and
    // not with inner.
    const LayoutSizes total = groupSizes(g, axis);
    // Between min and preferred, children grow by the same fraction: totals 100 and 200 in a size
    // of 150 give lerp 0.5. Beyond preferred, the surplus is split by flexible weight: size 300,
    // preferred 200 and flexible 2 give 50 per unit.
    float lerp = 0, flexUnit = 0;
    if (total.min != total.preferred)
        lerp = math::clamp01((size - total.min) / (total.preferred - total.min));
    if (size > total.preferred && total.flexible > 0)
        flexUnit = (size - total.preferred) / total.flexible;
    float pos = start;
    // Alignment matters only if the surplus was not handed out to flexible children. The max keeps
    // overflowing content starting at the padding.
    if (total.flexible == 0 || !control) pos += std::max(0.0f, size - total.preferred) * align;
    for (RectTransform* c : children) {
        const LayoutSizes s = childSizes(g, *c, axis);
        const float want = control ? math::lerp(s.min, s.preferred, lerp) + s.flexible * flexUnit
                                   : axisOf(c->sizeDelta(), axis);
        setChildAlongAxis(*c, axis, pos, want, control);
        pos += want + g.spacing;
    }
}

void applyFitter(const ContentSizeFitter& f, int axis) {
    const FitMode mode = f.fit(axis);
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::of(f.entity());
    if (!rt) return;
    const LayoutSizes s = LayoutRebuilder::sizes(*rt, axis);
    const float want = mode == FitMode::MinSize ? s.min : s.preferred;
    if (axis == 0) {
        rt->setWidth(want);
    } else {
        rt->setHeight(want);
    }
}

void applyAxis(Entity& e, int axis, bool onlyChanged) {
    if (!e.activeInHierarchy()) return;
    // The fitter goes before the group, which reads the rect's size to place its children.
    if (const ContentSizeFitter* f = active<ContentSizeFitter>(e)) applyFitter(*f, axis);
    if (const LayoutGroup* g = active<LayoutGroup>(e)) applyGroup(*g, axis);
    // The check comes after the group has run, so a child that was just resized or moved to other
    // anchors is visited too. The root itself is not checked.
    for (Entity* c : e.children())
        if (!onlyChanged || !LayoutRebuilder::unchangedSinceLastPass(*c))
            applyAxis(*c, axis, onlyChanged);
}

}  // namespace

// A group on the Entity hides its graphics' own sizes; otherwise the first source that is on
// supplies them. LayoutElement values of 0 or more then replace single fields, so 0 is a real
// override. Last, preferred is raised to min: min 100 with preferred 60 yields 100.
LayoutSizes LayoutRebuilder::sizes(const RectTransform& rt, int axis) {
    // A question about the other axis during a pass skips the memo, which holds one axis only.
    if (gMemo && gMemo->axis == axis)
        if (auto it = gMemo->sizes.find(&rt); it != gMemo->sizes.end()) return it->second;
    const Entity& e = rt.entity();
    LayoutSizes s;
    if (const LayoutGroup* g = active<LayoutGroup>(e)) {
        s = groupSizes(*g, axis);
    } else {
        bool found = false;
        e.forEachComponent<LayoutSource>([&](const LayoutSource& src) {
            if (found || !src.layoutSourceOn()) return;
            found = true;
            s.min = src.layoutMinSize(axis);
            s.preferred = src.layoutPreferredSize(axis);
        });
    }
    if (const LayoutElement* le = active<LayoutElement>(e)) {
        if (le->minSize(axis) >= 0) s.min = le->minSize(axis);
        if (le->preferredSize(axis) >= 0) s.preferred = le->preferredSize(axis);
        if (le->flexibleSize(axis) >= 0) s.flexible = le->flexibleSize(axis);
    }
    s.preferred = std::max(s.preferred, s.min);
    if (gMemo && gMemo->axis == axis) gMemo->sizes.emplace(&rt, s);
    return s;
}

bool LayoutRebuilder::unchangedSinceLastPass(const Entity& e) {
    if (e.layoutDirty()) return false;
    const RectTransform* rt = RectTransform::of(e);
    return !rt || rt->settledAsRecorded();
}

void LayoutRebuilder::rebuild(Entity& root, bool onlyChanged) {
    {
        MemoScope widths(0);
        applyAxis(root, 0, onlyChanged);
    }
    MemoScope heights(1);
    applyAxis(root, 1, onlyChanged);
}

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& rt) {
    // Leaves onlyChanged false, so subtrees that look settled are laid out as well.
    rebuild(rt.entity());
}

void LayoutRebuilder::markLayoutForRebuild(RectTransform& rt) {
    rt.entity().markLayoutDirty();
}

}  // namespace sd::ui
