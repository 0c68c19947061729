#pragma once
// Answers at fixed frames, for headless runs: while it is on, the answer of an asynchronous
// request reaches the main thread's queue at the frame loop's n-th beginFrame() after the
// request started. Never sooner: an answer that came early is held until then. Never later:
// the loop waits for one that has not come, up to the request's own time-out (connecting,
// sending and reading each get it), and then hands over a time-out at that same frame. Two
// headless runs with the same seed thus see every answer at the same frame, however fast the
// machine, the server or the other processes on it are.
//
// Off (frames 0), the default, every answer goes to the queue the moment it arrives, and a
// window's frame never waits for the network. Desktop only: a browser page's answers arrive
// on its one thread, which must not wait for them.
#include <memory>

#include "engine/platform/HttpClient.h"

namespace sd::detail {

struct HttpAsyncState;

class HttpPacing {
public:
    /// From now on requests starting are answered `frames` frames later; 0: off, and answers
    /// held so far go to the queue as they are (or will be) in. Main thread.
    static void setFrames(int frames);
    static int frames();

    /// A request is about to start its transfer (main thread): with pacing on it is held.
    static void admit(const std::shared_ptr<HttpAsyncState>& state, double timeoutSeconds);
    /// The transfer has its result (any thread): true when the request is held, which keeps
    /// the result until its frame; false when it is not, and the caller posts it.
    static bool arrive(const HttpAsyncState* state, HttpResult& result);

    /// A simulated frame begins (the frame loop, before it drains the main thread's queue):
    /// the answers due at this frame are posted, in the order their requests started. Does
    /// nothing but count while no request is held.
    static void beginFrame();
    /// Forgets every held request (shutdown, after they were cancelled).
    static void clear();
};

}  // namespace sd::detail
