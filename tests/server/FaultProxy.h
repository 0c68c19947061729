#pragma once
// A TCP relay on loopback between the server and its Redis, for faults no real Redis shows
// on demand: replies held back while commands still get through (a command applied whose
// answer never arrives), or nothing passed either way (a network gone quiet). Connections
// stay open in both cases, so the client sees time-outs, not resets.
#include <atomic>
#include <memory>
#include <thread>

namespace sd::board::test {

class FaultProxy {
public:
    /// Listens on a free loopback port and relays every connection to `upstreamPort`.
    explicit FaultProxy(int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    /// Commands still reach Redis; its replies are kept back (and dropped).
    void holdReplies() { mode_ = Mode::HoldReplies; }
    /// Nothing passes in either direction.
    void blackHole() { mode_ = Mode::BlackHole; }
    /// Bytes that reached the upstream so far.
    std::size_t bytesUp() const { return bytesUp_; }

private:
    enum class Mode { Pass, HoldReplies, BlackHole };
    void loop();

    int listenFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    int port_ = 0;
    int upstreamPort_ = 0;
    std::atomic<Mode> mode_{Mode::Pass};
    std::atomic<std::size_t> bytesUp_{0};
    std::thread thread_;
};

}  // namespace sd::board::test
