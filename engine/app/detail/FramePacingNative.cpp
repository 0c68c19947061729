/*
 * Keeps the loop on the calling thread: steps run back to back until one returns false.
 */
#include "engine/app/detail/FramePacing.h"

#include <chrono>
#include <thread>

namespace sd::detail {

bool FramePacing::pacedByHost() { return false; }

void FramePacing::idle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

void FramePacing::runHosted(std::function<bool()> step) {
    while (step()) {
    }
}

}  // namespace sd::detail
