/*
 * Turns changes of activity and enablement into lifecycle hooks. refreshState() compares the
 * wanted state with on_ and calls a hook only when they differ, so repeated refreshes are
 * harmless. Flags change before the hooks run, so a hook that triggers a nested refresh sees the
 * new state.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Entity.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Guard.h"
#include "engine/scene/Scene.h"

namespace sd {

Scene& Component::scene() const { return entity_->scene(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshState();
}

void Component::refreshState() {
    if (destroyed_ || !entity_ || !entity_->born()) return;
    if (entity_->activeInHierarchy() && !awoken_) {
        awoken_ = true;
        {
            FrameProfiler::Detail detail("awake", typeid(*this));
            guardedCall("awake", [this] { awake(); });
        }
        if (destroyed_) return;
    }
    // Worked out after awake(), which may have changed the inputs: a component that disables
    // itself there gets no onEnable.
    const bool should = awoken_ && enabled_ && entity_->activeInHierarchy();
    if (should && !on_) {
        on_ = true;
        {
            FrameProfiler::Detail detail("onEnable", typeid(*this));
            guardedCall("onEnable", [this] { onEnable(); });
        }
        // onEnable may have switched us off again (nested refresh); only report a real "on".
        if (on_ && !destroyed_) onTurnedOn();
    } else if (!should && on_) {
        on_ = false;
        {
            FrameProfiler::Detail detail("onDisable", typeid(*this));
            guardedCall("onDisable", [this] { onDisable(); });
        }
    }
}

void Component::destroyNow() {
    if (destroyed_) return;
    if (on_) {
        on_ = false;
        {
            FrameProfiler::Detail detail("onDisable", typeid(*this));
            guardedCall("onDisable", [this] { onDisable(); });
        }
    }
    // Set after onDisable and before onDestroy, so getComponent() can still find the component in
    // the first hook but not in the second. Dropping the look-ups removes remembered pointers to
    // it.
    destroyed_ = true;
    if (entity_) entity_->forgetLookups();
    // A component that never awoke gets no onDestroy, but the internal hook below still runs so
    // that engine systems can let go of it.
    if (awoken_) {
        FrameProfiler::Detail detail("onDestroy", typeid(*this));
        guardedCall("onDestroy", [this] { onDestroy(); });
    }
    onDestroyedInternal();
}

}  // namespace sd
