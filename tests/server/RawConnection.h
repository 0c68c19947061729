#pragma once
// A plain TCP connection to the server on loopback, for requests no HTTP client would send:
// byte by byte, pipelined, malformed or never finished. Optionally from another loopback
// address (127.0.0.2 ...), which the server sees as another client.
#include <chrono>
#include <string>
#include <vector>

namespace sd::board::test {

class RawConnection {
public:
    /// Connects (blocking); check ok().
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool ok() const { return fd_ >= 0; }
    /// Sends every byte; false when the server has closed the connection.
    bool send(const std::string& bytes);
    /// Reads what arrives until `want` bytes are in, the server closes, or the time is up.
    std::string read(std::chrono::milliseconds within, std::size_t want = 1 << 20);
    /// Reads until the server closes (true) or the time is up (false); keeps what came.
    bool closedWithin(std::chrono::milliseconds within, std::string* received = nullptr);
    void close();

private:
    int fd_ = -1;
    bool peerClosed_ = false;
};

/// The number of whole HTTP answers ("HTTP/1.x NNN") in a stream of bytes, and their statuses.
std::vector<int> statusesIn(const std::string& bytes);

}  // namespace sd::board::test
