#include "server/BoardHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>

#include "server/AccessLog.h"
#include "server/BoardService.h"

namespace sd::board {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr std::size_t kDrainBytes = 64 * 1024;

// What the access-log line needs from the request's handling. httplib serves each
// connection on one pool thread from start to end, so a thread-local is enough.
struct RequestTrace {
    std::chrono::steady_clock::time_point start{};
    int code = -1;
};
thread_local RequestTrace trace;

BoardRequest toRequest(const httplib::Request& req) {
    BoardRequest r;
    r.method = req.method;
    r.path = req.path;
    std::string_view target = req.target;
    if (auto q = target.find('?'); q != std::string_view::npos) r.query = target.substr(q + 1);
    r.body = req.body;
    r.remoteAddress = req.remote_addr;
    return r;
}

void send(httplib::Response& res, BoardReply&& reply) {
    res.status = reply.status;
    if (reply.retryAfterSeconds > 0)
        res.set_header("Retry-After", std::to_string(reply.retryAfterSeconds));
    trace.code = static_cast<int>(reply.outcome);
    res.set_content(std::move(reply.body), kJson);
}

// A request's own text in the log, cut short and with control bytes and spaces replaced:
// a decoded "%0A" in a path must not start a forged log line.
void appendField(std::string& line, std::string_view text, std::size_t max) {
    if (text.empty()) text = "-";
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        line += c <= 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (text.size() > max) line += "...";
}

std::string logLine(const httplib::Request& req, const httplib::Response& res) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    long long us = trace.start == steady_clock::time_point{}
                       ? -1
                       : duration_cast<microseconds>(steady_clock::now() - trace.start).count();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    std::string line = buf;
    line += req.remote_addr;
    line += ' ';
    appendField(line, req.method, 16);
    line += ' ';
    // The path only: queries and bodies may carry names and tokens.
    appendField(line, req.path, 128);
    std::snprintf(buf, sizeof buf, " %d %d %lldus", res.status, trace.code, us);
    line += buf;
    return line;
}

}  // namespace

struct BoardHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    bool tls = false;
    socket_t listenSocket = INVALID_SOCKET;
};

BoardHttpServer::BoardHttpServer(BoardService& service, AccessLog& log, const HttpOptions& o)
    : impl_(std::make_unique<Impl>()) {
    if (o.certPath.empty() != o.keyPath.empty())
        throw std::runtime_error("--cert 和 --key 需要一起给出");
    if (!o.certPath.empty()) {
        auto ssl = std::make_unique<httplib::SSLServer>(o.certPath.c_str(), o.keyPath.c_str());
        if (!ssl->is_valid())
            throw std::runtime_error("无法加载证书或私钥：" + o.certPath + "，" + o.keyPath);
        impl_->server = std::move(ssl);
        impl_->tls = true;
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *impl_->server;
    std::size_t threads = static_cast<std::size_t>(std::max(1, o.threads));
    // httplib takes ownership of the queue it gets from this factory.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(1000000);
    s.set_keep_alive_timeout(o.keepAliveSeconds);
    s.set_read_timeout(o.timeoutSeconds, 0);
    s.set_write_timeout(o.timeoutSeconds, 0);
    // httplib refuses longer bodies at once, without reading them; shorter ones that are
    // still over our limit are read and dropped (below), so the client, still sending, is
    // not cut off before it can read the refusal.
    s.set_payload_max_length(std::max<std::size_t>(o.maxBodyBytes, kDrainBytes));

    // Everything but POST is answered here, before httplib's own routing (which would run
    // a regular expression per route). POSTs are only rate-limited here, so a client over
    // its limit is refused before its body is read.
    s.set_pre_routing_handler([&service](const httplib::Request& req, httplib::Response& res) {
        trace = RequestTrace{std::chrono::steady_clock::now(), -1};
        BoardRequest r = toRequest(req);
        if (req.method == "POST") {
            if (auto refused = service.admit(r)) {
                send(res, std::move(*refused));
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }
        send(res, service.handle(r));
        return httplib::Server::HandlerResponse::Handled;
    });
    // The body is read here, a piece at a time: only the first maxBodyBytes are kept, and
    // reading stops past kDrainBytes (httplib's own limit holds for bodies with a
    // Content-Length, but not for chunked ones).
    std::size_t maxBody = o.maxBodyBytes;
    s.Post(".*", [&service, maxBody](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
        std::string body;
        std::size_t total = 0;
        bool complete = reader([&](const char* data, std::size_t n) {
            total += n;
            if (total <= maxBody) body.append(data, n);
            return total <= kDrainBytes;
        });
        if (!complete || total > maxBody) {
            bool large = total > maxBody || res.status == 413;
            send(res, BoardService::refusal(large ? Outcome::BodyTooLarge : Outcome::BadRequest));
            if (!complete) res.set_header("Connection", "close");  // the rest is still unread
            return;
        }
        BoardRequest r = toRequest(req);
        r.body = body;
        send(res, service.route(r));
    });
    // httplib's own refusals (body too large, unreadable request) get a readable answer too.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            Outcome o = res.status == 413   ? Outcome::BodyTooLarge
                        : res.status == 404 ? Outcome::NotFound
                                            : Outcome::BadRequest;
            int status = res.status;
            send(res, BoardService::refusal(o));
            res.status = status;
            return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            send(res, BoardService::refusal(Outcome::StorageFailed));
        });
    if (log.enabled()) {
        s.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
            log.write(logLine(req, res));
            trace = RequestTrace{};
        });
    }

    // Plain SO_REUSEADDR (httplib's default is SO_REUSEPORT, which would let a second
    // server bind the same port unnoticed), and the socket kept for the backlog below.
    s.set_socket_options([impl = impl_.get()](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        impl->listenSocket = sock;
    });
    if (o.port == 0) {
        impl_->port = s.bind_to_any_port(o.bind);
        if (impl_->port <= 0) throw std::runtime_error("无法监听 " + o.bind);
    } else {
        if (!s.bind_to_port(o.bind, o.port))
            throw std::runtime_error("无法监听 " + o.bind + ":" + std::to_string(o.port) +
                                     "（端口被占用？）");
        impl_->port = o.port;
    }
    // httplib listens with a backlog of 5: a burst of new clients would be dropped or
    // stalled for a second. Listening again on Linux only raises the backlog.
    if (impl_->listenSocket != INVALID_SOCKET) ::listen(impl_->listenSocket, SOMAXCONN);
}

BoardHttpServer::~BoardHttpServer() = default;

int BoardHttpServer::port() const {
    return impl_->port;
}
bool BoardHttpServer::tls() const {
    return impl_->tls;
}
bool BoardHttpServer::run() {
    return impl_->server->listen_after_bind();
}
void BoardHttpServer::stop() {
    impl_->server->stop();
}

}  // namespace sd::board
