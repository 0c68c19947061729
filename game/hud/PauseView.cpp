/*
 * Drives the pause view's animator through its "close" flag and switches the entity off a fixed
 * delay after the closing begins.
 */
#include "game/hud/PauseView.h"

#include <functional>

#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"

void PauseView::awake() {
    if (!stopViewAnim) stopViewAnim = entity().getComponent<sd::Animator>();
}

void PauseView::open() {
    keepOpen();
    if (stopViewAnim) stopViewAnim->setBool("close", false);
    entity().setActive(true);
}

// Cancelling also drops the waiting callback, so `closed` does not run for a closing undone in
// time.
void PauseView::keepOpen() {
    cancelInvoke("hideStopViewActive");
}

void PauseView::close(std::function<void()> closed) {
    if (stopViewAnim) stopViewAnim->setBool("close", true);
    // Scheduled on this behaviour but run whether or not the view is still active.
    invoke("hideStopViewActive", kCloseSeconds, [this, closed = std::move(closed)] {
        entity().setActive(false);
        if (closed) closed();
    });
}
