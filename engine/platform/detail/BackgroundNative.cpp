/*
 * Gives each background job its own detached thread, never joined here.
 */
#include <thread>

#include "engine/platform/Background.h"

namespace sd {

void Background::run(std::function<void()> job) { std::thread(std::move(job)).detach(); }

}  // namespace sd
