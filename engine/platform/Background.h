#pragma once
// Runs a blocking job (an HTTP request with its time-out) away from the frame. On a desktop
// the job gets a detached thread of its own. In the browser there is one thread: the job runs
// at the next MainThread::drain() on it, and blocks the page while it runs, so it must be short.
// Either way the job reaches the game only by MainThread::post, never by touching a scene.
#include <functional>

namespace sd {

class Background {
public:
    static void run(std::function<void()> job);
};

}  // namespace sd
