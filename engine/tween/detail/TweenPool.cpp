#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {

TweenPool& TweenPool::instance() {
    // Never destroyed: scenes (and their tween systems) held in other statics may still give
    // their records back while the process exits.
    static TweenPool* pool = new TweenPool();
    return *pool;
}

TweenPool::TweenPool() {
    records_.emplace_back();  // slot 0 is "no tween"
}

TweenRecord& TweenPool::acquire() {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    const std::uint32_t generation = r.generation;
    r = TweenRecord{};
    r.slot = slot;
    r.generation = generation;
    r.inUse = true;
    ++live_;
    return r;
}

TweenRecord* TweenPool::find(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= records_.size()) return nullptr;
    TweenRecord& r = records_[slot];
    return r.inUse && !r.dead && r.generation == generation ? &r : nullptr;
}

void TweenPool::release(TweenRecord& r) {
    if (!r.inUse) return;
    const std::uint32_t slot = r.slot;
    // Handles of a killed record already failed; a record released alive turns them off here.
    const std::uint32_t generation = r.dead ? r.generation : r.generation + 1;
    r = TweenRecord{};
    r.slot = slot;
    r.generation = generation;
    free_.push_back(slot);
    --live_;
}

}  // namespace sd::detail
