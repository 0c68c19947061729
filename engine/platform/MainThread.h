#pragma once
// Hands work from any thread to the main thread. Worker threads (HTTP requests, an SDK's
// callbacks) post functions; the app loop calls drain() once per frame on the main thread,
// which runs them in the order they were posted. Game code therefore only ever sees results
// on the main thread, at one well-defined point of the frame.
//
// Pollers are main-thread functions run at every drain, before the posted ones; services that
// advance with simulated time (the simulated rewarded video) use one. A poller must be
// idempotent within a frame: drain may be called more than once per frame.
#include <cstddef>
#include <functional>

namespace sd {

class MainThread {
public:
    /// Queues `fn` for the next drain(). Safe from any thread.
    static void post(std::function<void()> fn);
    /// Runs the pollers, then what was posted before the posted work began to run (work posted
    /// by it waits for the next drain). Returns the number of posted functions run. An exception
    /// thrown by one of them is logged and the rest still run. Main thread only.
    static int drain();
    /// Posted functions not yet run.
    static std::size_t pending();

    /// Adds a poller; returns its id for removePoller.
    static int addPoller(std::function<void()> fn);
    static void removePoller(int id);

    /// True on the thread that first called drain() (or bindCurrentThread()).
    static bool isMainThread();
    static void bindCurrentThread();

    /// Drops everything posted and not yet run (tests, shutdown). Pollers stay with their owners.
    static void clear();
};

}  // namespace sd
