/*
 * Queues each job with MainThread::post instead of starting a thread.
 */
#include "engine/platform/Background.h"
#include "engine/platform/MainThread.h"

namespace sd {

void Background::run(std::function<void()> job) { MainThread::post(std::move(job)); }

}  // namespace sd
