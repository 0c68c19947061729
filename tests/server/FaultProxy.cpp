/*
 * Relays TCP connections from a loopback port to another one, with a single thread running loop()
 * for both directions of every pair. The constructor finishes the listening socket before it
 * starts that thread, so port() can be used at once. Callers steer the thread through the atomic
 * mode_, which loop() reads once a round, and a byte in the wake pipe ends it. The destructor must
 * join the thread before it closes the descriptors the thread polls.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace sd::board::test {
namespace {

int connectTo(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

}  // namespace

FaultProxy::FaultProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(wakeFd_, O_CLOEXEC) != 0)
        throw std::runtime_error("FaultProxy: cannot listen");
    // The bind asked for port 0, so the kernel chose one, and getsockname has put it in `a`.
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { loop(); });
}

FaultProxy::~FaultProxy() {
    char b = 0;
    (void)!::write(wakeFd_[1], &b, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_[0]);
    ::close(wakeFd_[1]);
}

void FaultProxy::loop() {
    struct Pair {
        int down, up;
    };
    std::vector<Pair> pairs;
    std::vector<char> buf(64 * 1024);
    for (;;) {
        std::vector<pollfd> fds = {{wakeFd_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // One copy for the whole round, so all pairs are polled under the same mode. A change made
        // during poll counts from the next round.
        const Mode mode = mode_;
        for (const Pair& p : pairs) {
            // A direction that does not pass is not read: its bytes wait in the kernel.
            fds.push_back({p.down, static_cast<short>(mode == Mode::BlackHole ? 0 : POLLIN), 0});
            fds.push_back({p.up, static_cast<short>(mode == Mode::Pass ? POLLIN : 0), 0});
        }
        // Wakes now and then to see a change of mode.
        if (::poll(fds.data(), fds.size(), 20) < 0) continue;
        if (fds[0].revents) break;
        // Only the pairs polled above are relayed this time; one accepted now waits for the next.
        const std::size_t polled = pairs.size();
        if (fds[1].revents & POLLIN) {
            int down = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (down >= 0) {
                int up = connectTo(upstreamPort_);
                if (up < 0)
                    ::close(down);
                else
                    pairs.push_back({down, up});
            }
        }
        std::vector<Pair> open(pairs.begin() + static_cast<std::ptrdiff_t>(polled), pairs.end());
        for (std::size_t i = 0; i < polled; ++i) {
            const Pair& p = pairs[i];
            bool closed = false;
            auto relay = [&](const pollfd& f, int from, int to, bool upward) {
                // poll reports a hang-up even where no events were asked for. Without the first
                // test, a held direction would be read on hang-up and its pair closed.
                if (!(f.events & POLLIN) || !(f.revents & (POLLIN | POLLHUP | POLLERR))) return;
                ssize_t n = ::read(from, buf.data(), buf.size());
                if (n <= 0) {
                    closed = true;
                    return;
                }
                if (upward) bytesUp_ += static_cast<std::size_t>(n);
                // send may take less than it is given, so the rest is sent again from where it
                // stopped.
                for (ssize_t sent = 0; sent < n;) {
                    ssize_t k = ::send(to, buf.data() + sent, static_cast<std::size_t>(n - sent),
                                       MSG_NOSIGNAL);
                    if (k <= 0) {
                        closed = true;
                        return;
                    }
                    sent += k;
                }
            };
            // Pair i sits behind the two fixed entries: pair 1 has its client at fds[4] and its
            // upstream at fds[5]. Both directions run before anything is closed.
            relay(fds[2 + 2 * i], p.down, p.up, true);
            relay(fds[3 + 2 * i], p.up, p.down, false);
            if (closed) {
                ::close(p.down);
                ::close(p.up);
            } else {
                open.push_back(p);
            }
        }
        pairs.swap(open);
    }
    for (const Pair& p : pairs) {
        ::close(p.down);
        ::close(p.up);
    }
}

}  // namespace sd::board::test
