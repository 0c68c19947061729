/*
 * Drives one blocking IPv4 socket and picks status codes out of the bytes that come back. A
 * descriptor of -1, after a failed set-up or close(), makes send() fail and read() return nothing.
 * Once read() meets the end of the stream or an error, peerClosed_ stays set, so later reads
 * return at once and closedWithin() reports it.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sd::board::test {

RawConnection::RawConnection(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Binding before connecting fixes the source address the server sees; port 0 lets the kernel
    // pick one.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    close();
}

void RawConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // test process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

std::string RawConnection::read(std::chrono::milliseconds within, std::size_t want) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + within;
    char buf[16384];
    while (fd_ >= 0 && !peerClosed_ && out.size() < want) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the deadline check.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            peerClosed_ = true;
            break;
        }
        // `want` is a threshold, not a cap: with want 1, one recv can still add 16384 bytes.
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

bool RawConnection::closedWithin(std::chrono::milliseconds within, std::string* received) {
    // Stops at read()'s default of 1 MiB too, so false can come before the time is up.
    std::string got = read(within);
    if (received) *received += got;
    return peerClosed_;
}

std::vector<int> statusesIn(const std::string& bytes) {
    std::vector<int> out;
    for (std::size_t at = bytes.find("HTTP/1."); at != std::string::npos;
         at = bytes.find("HTTP/1.", at + 1)) {
        // In "HTTP/1.1 200" the status fills offsets 9 to 11, hence 12 bytes; a pipelined answer
        // may directly follow a JSON body's closing brace.
        if (at + 12 <= bytes.size() && (at == 0 || bytes.compare(at - 2, 2, "\r\n") == 0 ||
                                        bytes[at - 1] == '}'))
            out.push_back(std::stoi(bytes.substr(at + 9, 3)));
    }
    return out;
}

}  // namespace sd::board::test
