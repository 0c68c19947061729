/*
 * Computes a UI rect's size and place from its parent's rect on demand. Sizes chain up through
 * size() and parentSize() to the root and are cached against file-wide epoch counters. The
 * position is stored as the Entity's localPosition; syncToParent() shifts that when the anchor
 * reference moves, and lastReference_ holds the reference it was last measured against. Setters
 * that move the reference read anchoredPosition first, change their fields, then write it back.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"

namespace sd::ui {

RectTransform* RectTransform::of(const Entity& e) {
    return e.getComponent<RectTransform>();
}

namespace {
// Bumped whenever a RectTransform comes or goes, so cached parent look-ups stay right.
std::uint64_t gRectEpoch = 1;
// Bumped whenever anything a rect's size depends on changes somewhere: anchors, a size delta,
// a RectTransform coming or going. Cached sizes older than it are computed again.
std::uint64_t gSizeEpoch = 1;
}  // namespace

// A new rect can turn a cached null parent into a real one, so look-ups and sizes cached by other
// rects must lapse.
RectTransform::RectTransform() {
    ++gRectEpoch;
    ++gSizeEpoch;
}
RectTransform::~RectTransform() {
    ++gRectEpoch;
    ++gSizeEpoch;
}
void RectTransform::onDestroy() {
    ++gRectEpoch;
    ++gSizeEpoch;
}

RectTransform* RectTransform::parentRect() const {
    Entity* p = entity().parent();
    // The cached epoch starts at 0 and the counter at 1, so the first call does a real look-up. A
    // null result is cached too.
    if (parentCacheEpoch_ != gRectEpoch || parentCacheEntity_ != p) {
        parentCache_ = p ? of(*p) : nullptr;
        parentCacheEntity_ = p;
        parentCacheEpoch_ = gRectEpoch;
    }
    return const_cast<RectTransform*>(parentCache_);
}

Canvas* RectTransform::canvas() const {
    return entity().getComponentInParent<Canvas>();
}

Vec2 RectTransform::parentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const {
    // Both counters are needed: moving an Entity to another parent changes the size without
    // touching gSizeEpoch.
    if (sizeCacheEpoch_ == gSizeEpoch && sizeCacheHierarchy_ == Entity::hierarchyEpoch())
        return sizeCache_;
    const Vec2 ps = parentSize();
    // A parent 960 wide with anchors 0 to 1 and a sizeDelta of -40 gives 920. Without a parent
    // rect the span is zero and the size is sizeDelta itself.
    sizeCache_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                  ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    sizeCacheEpoch_ = gSizeEpoch;
    sizeCacheHierarchy_ = Entity::hierarchyEpoch();
    return sizeCache_;
}

void RectTransform::driveByCanvas(Vec2 size) {
    drivenByCanvas_ = true;
    // Setting the same size again must not bump gSizeEpoch, or every cached size would lapse in
    // each layout pass.
    if (anchorMin_ == Vec2{0, 0} && anchorMax_ == Vec2{0, 0} && pivot_ == Vec2{0.5f, 0.5f} &&
        sizeDelta_ == size)
        return;
    // Equal anchors make size() return sizeDelta_ whatever the parent is.
    anchorMin_ = anchorMax_ = {0, 0};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    ++gSizeEpoch;
}

UiRect RectTransform::rect() const {
    const Vec2 s = size();
    // The origin is the pivot: 200 x 100 with pivot (0.5, 0) gives x -100 and y 0.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Where the pivot sits, in the parent's local space, when anchoredPosition is zero.
Vec2 RectTransform::anchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const UiRect pr = p->rect();
    // For a parent 400 wide with a centred pivot, anchors 0.25 and 0.75 lie at -100 and 100; a
    // pivot of 0 then gives -100, a pivot of 1 gives 100.
    const Vec2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    const Vec2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

void RectTransform::syncToParent() const {
    if (drivenByCanvas_) return;
    Entity& e = entity();
    const Vec2 ref = anchorReference();
    // Moves by the change in reference: from -200 to -300 takes 100 off localPosition.x, so the
    // offset from the reference stays the same.
    auto shift = [&] {
        const Vec3 lp = e.localPosition();
        e.setLocalPosition(
            {lp.x + ref.x - lastReference_.x, lp.y + ref.y - lastReference_.y, lp.z});
    };
    if (!synced_) {
        // There is no earlier reference on the first sync, so localPosition is taken as it stands.
        synced_ = true;
    } else if (lastParent_ != e.parent()) {
        // Re-parented: when the Entity kept its world place (setParent with
        // worldPositionStays rewrote its localPosition) that localPosition is right as it is;
        // when the localPosition was kept, keep anchoredPosition too, as a clone put under a
        // list expects.
        const Vec3 lp = e.localPosition();
        if (lp.x == lastLocal_.x && lp.y == lastLocal_.y) shift();
    } else if (ref != lastReference_) {
        shift();
    }
    // Recorded after any shift, so lastLocal_ holds the final position for the next re-parenting
    // test.
    lastReference_ = ref;
    lastParent_ = e.parent();
    const Vec3 lp = e.localPosition();
    lastLocal_ = {lp.x, lp.y};
}

void RectTransform::recordSettled() const {
    settledRecorded_ = true;
    settledReference_ = anchorReference();
    settledSize_ = size();
}

// Both values are worked out afresh from the parent, so a parent's resize shows up without a mark
// on this rect. False until recordSettled() has run.
bool RectTransform::settledAsRecorded() const {
    return settledRecorded_ && size() == settledSize_ && anchorReference() == settledReference_;
}

Vec2 RectTransform::anchoredPosition() const {
    // Brings lastReference_ up to date before it is subtracted.
    syncToParent();
    const Vec3 lp = entity().localPosition();
    return Vec2{lp.x, lp.y} - lastReference_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    syncToParent();
    const Vec3 lp = entity().localPosition();
    entity().setLocalPosition({lastReference_.x + p.x, lastReference_.y + p.y, lp.z});
    // Without this, a later re-parenting would take the move made here for a localPosition
    // rewritten by setParent, and skip the shift.
    lastLocal_ = {lastReference_.x + p.x, lastReference_.y + p.y};
}

void RectTransform::changed() {
    if (attached()) entity().markLayoutDirty();
}

// The anchor reference does not depend on sizeDelta, so the rect grows about its pivot: from 100
// to 140 wide with pivot 0.5 adds 20 on each side.
void RectTransform::setSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ++gSizeEpoch;
    changed();
}

void RectTransform::setAnchorMin(Vec2 v) {
    setAnchors(v, anchorMax_);
}
void RectTransform::setAnchorMax(Vec2 v) {
    setAnchors(anchorMin_, v);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min != anchorMin_ || max != anchorMax_) changed();
    // Must be read while the old anchors still hold, as it is measured against their reference.
    const Vec2 ap = anchoredPosition();
    if (min != anchorMin_ || max != anchorMax_) ++gSizeEpoch;
    anchorMin_ = min;
    anchorMax_ = max;
    // Updated before the write back, so the sync inside setAnchoredPosition() finds no changed
    // reference to shift for.
    lastReference_ = anchorReference();
    setAnchoredPosition(ap);
}

// Sizes do not depend on the pivot, so gSizeEpoch stays. The rect itself moves: with point anchors
// and width 100, going from pivot 0.5 to 0 shifts it 50 to the right.
void RectTransform::setPivot(Vec2 v) {
    if (v != pivot_) changed();
    const Vec2 ap = anchoredPosition();
    pivot_ = v;
    lastReference_ = anchorReference();
    setAnchoredPosition(ap);
}

void RectTransform::setSize(Vec2 s) {
    // Solves size() for sizeDelta: 920 wanted in a stretched 960 parent gives -40. With stretched
    // anchors a later parent resize changes the size again.
    const Vec2 ps = parentSize();
    setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x),
                  s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

void RectTransform::setWidth(float w) {
    setSize({w, size().y});
}
void RectTransform::setHeight(float h) {
    setSize({size().x, h});
}

// With position 10, sizeDelta 100 and pivot 0.5, offsetMin is -40 and offsetMax 60.
Vec2 RectTransform::offsetMin() const {
    const Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsets(Vec2 omin, Vec2 omax) {
    // sizeDelta_ goes first because the next line reads it: offsets -40 and 60 give 100, then
    // position -40 + 50 = 10.
    setSizeDelta(omax - omin);
    setAnchoredPosition({omin.x + sizeDelta_.x * pivot_.x, omin.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::stretch(Vec2 marginMin, Vec2 marginMax) {
    setAnchors({0, 0}, {1, 1});
    // The upper margin is negated because it points inwards: margins of 20 on both sides give a
    // sizeDelta of -40.
    setOffsets(marginMin, -marginMax);
}

// Does not call syncToParent(), so after a parent change the corners use the old localPosition
// until something syncs it.
std::array<Vec2, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const Entity& e = entity();
    auto w = [&](float x, float y) {
        const Vec3 p = e.transformPoint({x, y, 0});
        return Vec2{p.x, p.y};
    };
    return {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height),
            w(r.x + r.width, r.y)};
}

bool RectTransform::containsWorldPoint(Vec2 p) const {
    const auto c = worldCorners();
    // Convex quad test; a flat quad (zero area) contains nothing.
    const float area =
        Vec2::cross(c[1] - c[0], c[2] - c[0]) + Vec2::cross(c[2] - c[0], c[3] - c[0]);
    if (std::fabs(area) < 1e-6f) return false;
    // The corners' turning direction flips with a mirrored axis, as under a screen canvas; the
    // sign makes the edge test work both ways.
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = c[i], b = c[(i + 1) % 4];
        // A point exactly on an edge gives zero and counts as inside.
        if (Vec2::cross(b - a, p - a) * sign < 0) return false;
    }
    return true;
}

bool RectTransform::worldToLocal(Vec2 world, Vec2& local) const {
    const auto c = worldCorners();
    const UiRect r = rect();
    // The local frame from the corners: origin at the rect's lower-left, axes along its sides.
    const Vec2 ex = c[3] - c[0], ey = c[1] - c[0];
    const float det = Vec2::cross(ex, ey);
    if (std::fabs(det) < 1e-9f || r.width == 0 || r.height == 0) {
        // A flat rect or one of zero size: fall back to the Entity's own transform.
        const Vec3 l = entity().inverseTransformPoint({world.x, world.y, 0});
        // The output is filled although the result is false; ScrollRect uses it without checking
        // the result.
        local = {l.x, l.y};
        return false;
    }
    const Vec2 d = world - c[0];
    // Solves d = u * ex + v * ey. The fractions are not clamped, so points outside the rect work
    // too: with r.x -100 and width 200, u = 0.75 gives 50 and u = 1.5 gives 200.
    const float u = Vec2::cross(d, ey) / det;
    const float v = Vec2::cross(ex, d) / det;
    local = {r.x + u * r.width, r.y + v * r.height};
    return true;
}

}  // namespace sd::ui
