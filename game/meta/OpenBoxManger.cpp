/*
 * spinning_ guards both calls, so at most one endless routine is started at a time, and handle_ is
 * used only after a start has set it.
 */
#include "game/meta/OpenBoxManger.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"

void OpenBoxManger::startLun() {
    if (spinning_) return;
    spinning_ = true;
    handle_ = startRoutine(lun());
}

void OpenBoxManger::stopLun() {
    if (!spinning_) return;
    spinning_ = false;
    stopRoutine(handle_);
}

sd::Routine OpenBoxManger::lun() {
    for (;;) {
        const int i = sd::Random::range(0, 5);
        if (itemImage) itemImage->setSprite(items[static_cast<std::size_t>(i)]);
        co_await sd::seconds(0.01f);
    }
}
