/*
 * Serves the board's routes over HTTP or HTTPS with one single-threaded event loop per thread and
 * a pool for work that waits on storage. Loop 0 accepts connections, counts them against the caps
 * and hands them to the loops in turn; from then on a connection's reads, writes and state stay on
 * its loop. A request runs through header, admission for a POST, body, routing and send, which
 * leads back to waiting for the next one. The constructor binds the port, run() blocks and serves,
 * and stop() lets requests in progress finish before run() returns.
 */
#include "server/BoardHttpServer.h"

#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/AccessLog.h"
#include "server/BoardService.h"
#include "server/BoardStoreLane.h"
#include "server/CrossOrigin.h"
#include "server/FormFields.h"

namespace sd::board {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Caps both the read buffer and the body the parser will take. A body over maxBodyBytes but within
// these 65536 bytes is still read to its end, so the connection can serve another request after
// the refusal; a larger one ends it.
constexpr std::size_t kDrainBytes = 64 * 1024;
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kMaxOrigin = 256;  // longer ones are no origin of ours

// One request as read off the wire: only what the routes need, the body cut at its limit.
class RequestParser final : public http::basic_parser<true> {
public:
    // One parser serves one request: readRequest makes a new one each time, which also starts the
    // counters from zero. keepBody limits what is stored, not what is read; the reading limit is
    // set through body_limit.
    RequestParser(std::size_t maxLines, std::size_t keepBody, bool wantRealIp)
        : maxLines_(maxLines), keepBody_(keepBody), wantRealIp_(wantRealIp) {}

    std::string method;
    std::string target;
    std::string body;
    std::string realIp;
    std::string origin;
    bool preflight = false;  // it names the method it asks leave for
    std::size_t bodyBytes = 0;
    int httpVersion = 11;
    bool tooManyLines = false;

private:
    void on_request_impl(http::verb, beast::string_view m, beast::string_view t, int v,
                         beast::error_code&) override {
        httpVersion = v;
        method.assign(m.data(), m.size());
        target.assign(t.data(), t.size());
    }
    void on_response_impl(int, beast::string_view, int, beast::error_code& ec) override {
        ec = http::error::bad_version;
    }
    void on_field_impl(http::field, beast::string_view name, beast::string_view value,
                       beast::error_code& ec) override {
        if (++lines_ > maxLines_) {
            tooManyLines = true;
            ec = http::error::header_limit;
            return;
        }
        // Looked at only if a proxy is configured, and onHeader uses it only when the connection
        // comes from that proxy. A repeated header overwrites the earlier value.
        if (wantRealIp_ && beast::iequals(name, "X-Real-IP"))
            realIp.assign(value.data(), std::min<std::size_t>(value.size(), 64));
        else if (beast::iequals(name, "Origin"))
            origin = value.size() <= kMaxOrigin ? std::string(value.data(), value.size()) : "-";
        else if (beast::iequals(name, "Access-Control-Request-Method"))
            preflight = true;
    }
    void on_header_impl(beast::error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>&, beast::error_code&) override {}
    std::size_t on_body_impl(beast::string_view s, beast::error_code&) override {
        // Counts each byte, stored or not, because onRead judges the size by bodyBytes. A piece
        // that would pass keepBody is left out whole: with a limit of 100, pieces of 80 and 30
        // leave 80 bytes in body and 110 in bodyBytes, and onRead refuses the request before body
        // is used.
        bodyBytes += s.size();
        if (bodyBytes <= keepBody_) body.append(s.data(), s.size());
        return s.size();
    }
    void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view s,
                                   beast::error_code& ec) override {
        return on_body_impl(s, ec);
    }
    void on_finish_impl(beast::error_code&) override {}

    std::size_t maxLines_;
    std::size_t keepBody_;
    bool wantRealIp_;
    std::size_t lines_ = 0;
};

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// The whole answer as bytes: status line, headers (the reply's, then `extra` lines) and
// (unless for HEAD) the body. A 204 has neither body nor length.
std::string serialize(const BoardReply& reply, bool withBody, bool close, bool http10,
                      std::string_view extra = {}) {
    std::string out;
    out.reserve(160 + extra.size() + reply.body.size());
    out += http10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out += std::to_string(reply.status);
    out += ' ';
    out += reason(reply.status);
    out += "\r\n";
    if (reply.status != 204) {
        out += "Content-Type: application/json; charset=utf-8\r\nContent-Length: ";
        out += std::to_string(reply.body.size());
        out += "\r\n";
    }
    // Copied in unchanged, so `extra` must be whole lines, each with its own CRLF.
    out += extra;
    if (reply.retryAfterSeconds > 0) {
        out += "Retry-After: ";
        out += std::to_string(reply.retryAfterSeconds);
        out += "\r\n";
    }
    // HTTP/1.1 keeps a connection open by default and HTTP/1.0 closes it, so staying open has to
    // be spelled out for an HTTP/1.0 client only.
    if (close)
        out += "Connection: close\r\n";
    else if (http10)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (withBody && reply.status != 204) out += reply.body;
    return out;
}

// A request's own text in the log, cut short and with control bytes and spaces replaced:
// a decoded "%0A" in a path must not start a forged log line.
void appendField(std::string& line, std::string_view text, std::size_t max) {
    // The "-" keeps the number of space-separated fields in a line constant. "a b" is logged as
    // "a?b", and a text over max keeps its first max bytes followed by "...".
    if (text.empty()) text = "-";
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        line += c <= 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (text.size() > max) line += "...";
}

std::string logLine(std::string_view address, std::string_view method, std::string_view path,
                    int status, int code, Clock::time_point start) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // The date and time to the second, made once a second per thread (gmtime takes a lock
    // that every thread shares).
    thread_local std::time_t shownSecond = -1;
    thread_local char second[80];
    // The initial -1 differs from the current second, so a thread's first call fills the buffer;
    // later calls within the same second reuse it.
    if (t != shownSecond) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::snprintf(second, sizeof second, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        shownSecond = t;
    }
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // Measured on the steady clock, so a change of the system time cannot distort the duration.
    long long us = duration_cast<microseconds>(Clock::now() - start).count();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s.%03dZ ", second, ms);
    std::string line;
    line.reserve(192);
    line += buf;
    appendField(line, address, 64);
    line += ' ';
    appendField(line, method, 16);
    line += ' ';
    // The path only: queries and bodies may carry names and tokens.
    appendField(line, path, 128);
    std::snprintf(buf, sizeof buf, " %d %d %lldus", status, code, us);
    line += buf;
    return line;
}

// Everything the server shares between its threads.
struct ServerState {
    // Members are built in declaration order, whatever the order here: ioThreads has to precede
    // loops, and loops the acceptor, which lives on loop 0. hardware_concurrency may return 0 when
    // the count is unknown, and the clamp turns that into one loop.
    ServerState(BoardService& s, AccessLog& l, const HttpOptions& o)
        : service(s),
          log(l),
          options(o),
          cors(o.allowedOrigins),
          ioThreads(o.ioThreads > 0
                        ? o.ioThreads
                        : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                                      HttpOptions::kDefaultIoThreads))),
          loops(makeLoops(ioThreads)),
          acceptor(loop(0)),
          blocking(static_cast<std::size_t>(std::max(1, o.threads))) {
        // One entry per loop, so that lanes[i] belongs to loops[i]; a session given a null entry
        // works through the blocking pool instead.
        for (auto& l : loops) lanes.push_back(service.openLane(*l));
    }
    ~ServerState() {
        lanes.clear();  // before their loops
    }

    static std::vector<std::unique_ptr<asio::io_context>> makeLoops(int n) {
        std::vector<std::unique_ptr<asio::io_context>> v;
        for (int i = 0; i < n; ++i) v.push_back(std::make_unique<asio::io_context>(1));
        return v;
    }
    asio::io_context& loop(std::size_t i) { return *loops[i]; }

    // Counts a new connection from `address`; false when a cap is reached (`perAddress`
    // tells which).
    bool admit(const std::string& address, bool& perAddress) {
        // The lookup creates a zero entry for a new address, and a refusal takes it out again so
        // that turned-away addresses do not pile up in the map. A cap of 0 or less means no cap.
        // With a per-address cap of 2, the third connection finds n at 2 and is refused with
        // perAddress true.
        std::lock_guard lock(connMutex);
        int& n = perAddressCount[address];
        perAddress = options.maxConnectionsPerAddress > 0 && n >= options.maxConnectionsPerAddress;
        if (perAddress || (options.maxConnections > 0 && total >= options.maxConnections)) {
            if (n == 0) perAddressCount.erase(address);
            return false;
        }
        ++n;
        ++total;
        return true;
    }
    // Undoes one admit() that returned true, so it must run once for each; ~Session does this with
    // the same address string. Entries are removed at zero, which keeps the map to addresses still
    // counted.
    void release(const std::string& address) {
        std::lock_guard lock(connMutex);
        auto it = perAddressCount.find(address);
        if (it != perAddressCount.end() && --it->second <= 0) perAddressCount.erase(it);
        --total;
    }

    void accept();
    void refuseConnection(tcp::socket socket, bool perAddress);
    template <class Stream>
    void startSession(Stream&& stream, std::string address, std::size_t loopIndex);

    BoardService& service;
    AccessLog& log;
    HttpOptions options;
    CrossOrigin cors;
    int ioThreads;
    std::atomic<bool> stopping{false};
    int port = 0;

    // Declared before the event loop: sessions still held by it when it is destroyed give
    // their count back here.
    std::mutex connMutex;
    std::unordered_map<std::string, int> perAddressCount;
    int total = 0;

    // Live sessions, so stop() can close the idle ones.
    struct SessionBase {
        virtual ~SessionBase() = default;
        virtual void stopIfIdle() = 0;
    };
    std::mutex sessionsMutex;
    // Weak entries, so the set keeps no session alive. Ordering by owner rather than by pointer
    // lets ~Session find its own entry after the last shared reference is gone.
    std::set<std::weak_ptr<SessionBase>, std::owner_less<std::weak_ptr<SessionBase>>> sessions;

    std::optional<asio::ssl::context> tlsContext;
    // One event loop per thread: a connection lives on one of them, and so does the store
    // lane its requests use, so a request is read, answered and sent on one thread.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<std::unique_ptr<BoardStoreLane>> lanes;  // one per loop, or none
    // Needs no lock: accept() runs first from run(), before the loops are started, and then from
    // handlers on loop 0.
    std::size_t nextLoop = 0;
    std::mutex guardsMutex;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    tcp::acceptor acceptor;
    asio::thread_pool blocking;
};

// Handles one connection's requests one after another. The handler of a pending operation holds a
// shared_ptr to the session, so it lives while something is outstanding and is freed once close()
// is reached and nothing new starts; its place under the caps is given back then. Handlers run on
// the one thread of its loop, so the fields need no lock.
template <class Stream>
class Session final : public ServerState::SessionBase,
                      public std::enable_shared_from_this<Session<Stream>> {
public:
    using Impl = ServerState;
    Session(Impl& impl, Stream&& stream, std::string address, std::size_t loopIndex)
        : impl_(impl),
          loop_(impl.loop(loopIndex)),
          lane_(impl.lanes.empty() ? nullptr : impl.lanes[loopIndex].get()),
          stream_(std::move(stream)),
          buffer_(kDrainBytes),
          peer_(std::move(address)),
          client_(peer_) {}
    ~Session() override {
        impl_.release(peer_);
        std::lock_guard lock(impl_.sessionsMutex);
        impl_.sessions.erase(registered_);
    }
    void registered(std::weak_ptr<SessionBase> self) { registered_ = std::move(self); }

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // session. A plain connection waits for its first request at once; a TLS one must finish its
    // handshake within timeoutSeconds.
    void start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            waitForRequest();
        } else {
            lowest().expires_after(std::chrono::seconds(impl_.options.timeoutSeconds));
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->close();
                                        self->waitForRequest();
                                    });
        }
    }

    void stopIfIdle() override {
        // stop() may run on another thread, so the check is posted to the session's loop, where
        // idle_ changes. Only a wait between requests is cancelled; a request in progress is still
        // answered, and send() then closes the connection because it sees `stopping`.
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
            if (self->idle_) beast::get_lowest_layer(self->stream_).socket().cancel();
        });
    }

private:
    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    // Waits for the first byte of the next request (the keep-alive time), unless pipelined
    // bytes are already here.
    void waitForRequest() {
        if (impl_.stopping) return close();
        if (buffer_.size() > 0) return readRequest();
        idle_ = true;
        lowest().expires_after(std::chrono::seconds(impl_.options.keepAliveSeconds));
        // buffer_ is empty at this point, so preparing 4096 bytes cannot exceed its 65536-byte
        // cap.
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = this->shared_from_this()](beast::error_code ec,
                                                                  std::size_t n) {
                                    self->idle_ = false;
                                    if (ec) return self->close();
                                    self->buffer_.commit(n);
                                    self->readRequest();
                                });
    }

    // Reads one whole request; the deadline counts from its first byte and is not moved.
    void readRequest() {
        const HttpOptions& o = impl_.options;
        start_ = Clock::now();
        parser_.emplace(o.maxHeaderLines, o.maxBodyBytes, !o.trustedProxy.empty());
        parser_->header_limit(static_cast<std::uint32_t>(o.maxHeaderBytes));
        parser_->body_limit(kDrainBytes);
        lowest().expires_after(std::chrono::seconds(o.timeoutSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec,
                                                                  std::size_t) {
                                    self->onHeader(ec);
                                });
    }

    // A write over its address's limit is refused before its body is read; the rest of
    // the request then goes unread, so the connection is closed after the answer.
    void onHeader(beast::error_code ec) {
        if (ec) return onRead(ec);
        RequestParser& p = *parser_;
        // Reset for each request, as one proxy connection may carry requests of several clients.
        // From any peer but the configured proxy, the connection's own address stands.
        client_ = peer_;
        if (!p.realIp.empty() && peer_ == impl_.options.trustedProxy) client_ = p.realIp;
        splitTarget();
        if (p.method == "POST") {
            BoardRequest r;
            r.method = p.method;
            r.path = path_;
            r.remoteAddress = client_;
            if (lane_) {
                return impl_.service.admitAsync(
                    r, *lane_, [self = this->shared_from_this()](std::optional<BoardReply> refused) {
                        self->admittedAtHeader(std::move(refused));
                    });
            }
            return admittedAtHeader(impl_.service.admit(r));
        }
        readBody();
    }

    void admittedAtHeader(std::optional<BoardReply> refused) {
        RequestParser& p = *parser_;
        // If the parser is done already, the POST had no body, nothing of it is left to read and
        // the connection may stay open. With a Content-Length of 20 it is not done, and the
        // connection closes after the answer.
        if (refused) return send(std::move(*refused), true, !p.is_done(), p.method, path_);
        // Tells onRead to route without a second admission, which would charge the same request to
        // the rate limit twice.
        admitted_ = true;
        readBody();
    }

    void readBody() {
        RequestParser& p = *parser_;
        if (p.is_done()) return onRead({});
        // The same deadline as the header: it was set once, at the first byte.
        http::async_read(stream_, buffer_, p,
                         [self = this->shared_from_this()](beast::error_code e, std::size_t) {
                             self->onRead(e);
                         });
    }

    void splitTarget() {
        std::string_view target = parser_->target;
        // A view into the parser's target, good until the next readRequest replaces the parser.
        query_ = {};
        if (auto q = target.find('?'); q != std::string_view::npos) {
            query_ = target.substr(q + 1);
            target = target.substr(0, q);
        }
        // Cutting at the first '?' before decoding keeps an encoded one (%3F) in the path. A path
        // that does not decode is used as received. For "/top?n=5", path_ is "/top" and query_ is
        // "n=5", which is left undecoded.
        path_ = FormFields::decode(target).value_or(std::string(target));
    }

    void onRead(beast::error_code ec) {
        RequestParser& p = *parser_;
        if (ec) {
            if (ec == http::error::end_of_stream || ec == asio::error::eof ||
                ec == asio::error::connection_reset || ec == asio::error::operation_aborted ||
                ec == asio::ssl::error::stream_truncated) {
                return close();
            }
            // What is not matched below answers as 400. Too much header gives 431 but keeps this
            // outcome in the body; a body past kDrainBytes, such as 70000 bytes, gives 413 with an
            // outcome of its own. The status is set after refusal() and replaces the one chosen
            // there.
            Outcome o = Outcome::BadRequest;
            int status = 400;
            if (ec == beast::error::timeout) {
                status = 408;
            } else if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
                status = 431;
            } else if (ec == http::error::body_limit) {
                o = Outcome::BodyTooLarge;
                status = 413;
            }
            BoardReply reply = BoardService::refusal(o);
            reply.status = status;
            // The rest of the request is unread (or unreadable): answer and close.
            return send(std::move(reply), true, true, p.method, p.target);
        }
        const bool close = !p.keep_alive();
        if (p.bodyBytes > impl_.options.maxBodyBytes)
            return send(BoardService::refusal(Outcome::BodyTooLarge), true, close, p.method,
                        path_);

        // A preflight needs all of these: OPTIONS, the request-method header, an allowed origin
        // and a path with known methods. Failing one, it goes on as an ordinary request and the
        // service decides the answer.
        if (p.method == "OPTIONS" && p.preflight && impl_.cors.allows(p.origin)) {
            if (auto methods = BoardService::methodsFor(path_); !methods.empty()) {
                BoardReply reply;
                reply.status = 204;
                return send(std::move(reply), false, close, p.method, path_,
                            impl_.cors.preflightHeaders(p.origin, methods));
            }
        }
        // A HEAD is routed as a GET and loses its body only when sent, so its Content-Length is
        // still that of the full body.
        const bool head = p.method == "HEAD";
        BoardRequest r = request(head);
        const bool admitted = std::exchange(admitted_, false);
        // Reads from a store in memory are answered here and now.
        if (r.method == "GET" && impl_.options.inlineReads)
            return send(impl_.service.handle(r), !head, close, p.method, path_);
        if (lane_) {
            // On this thread through the store's lane; what it does not take goes on below.
            auto answer = [self = this->shared_from_this(), head, close](BoardReply reply) {
                self->send(std::move(reply), !head, close, self->parser_->method, self->path_);
            };
            // Admitted at the header, so the service is asked only to route. This relies on a
            // false return meaning that `answer` will not be called; otherwise the blocking path
            // would send a second answer.
            if (admitted) {
                if (impl_.service.routeAsync(r, *lane_, answer)) return;
                return routeBlocking(r, head, close, true);
            }
            return impl_.service.admitAsync(
                r, *lane_, [self = this->shared_from_this(), head, close, answer](
                               std::optional<BoardReply> refused) {
                    if (refused) return answer(std::move(*refused));
                    // Built again from the session's fields, because `r` belonged to onRead, which
                    // may have returned by now.
                    BoardRequest again = self->request(head);
                    if (self->impl_.service.routeAsync(again, *self->lane_, answer)) return;
                    self->routeBlocking(again, head, close, true);
                });
        }
        routeBlocking(r, head, close, admitted);
    }

    BoardRequest request(bool head) const {
        const RequestParser& p = *parser_;
        BoardRequest r;
        r.method = head ? std::string_view("GET") : std::string_view(p.method);
        r.path = path_;
        r.query = query_;
        r.body = p.body;
        r.remoteAddress = client_;
        return r;
    }

    // Waits on storage: off the event threads. The work guard keeps the event loop running
    // until the answer is back on this connection's loop.
    void routeBlocking(const BoardRequest& r, bool head, bool close, bool admitted) {
        auto work = asio::make_work_guard(loop_);
        asio::post(impl_.blocking, [self = this->shared_from_this(), r, head, close, admitted,
                                    work = std::move(work)]() mutable {
            // route() is for a request that has passed admission, handle() for one that has not.
            // The reply is posted back because stream_ belongs to its loop's thread.
            BoardReply reply = admitted ? self->impl_.service.route(r) : self->impl_.service.handle(r);
            asio::post(self->stream_.get_executor(),
                       [self, reply = std::move(reply), head, close]() mutable {
                           self->send(std::move(reply), !head, close, self->parser_->method,
                                      self->path_);
                       });
            // Released after the post, so the loop has the answer queued before the guard goes.
            // The other way round, a stopping loop could run out of work and return with the
            // answer unsent.
            work.reset();
        });
    }

    // `headers`: instead of the cross-origin lines every answer gets.
    void send(BoardReply&& reply, bool withBody, bool close, std::string_view method,
              std::string_view path, std::optional<std::string> headers = std::nullopt) {
        close = close || impl_.stopping;
        if (impl_.log.enabled())
            impl_.log.write(logLine(client_, method, path, reply.status,
                                    static_cast<int>(reply.outcome), start_));
        if (!headers && impl_.cors.enabled())
            headers = impl_.cors.answerHeaders(parser_ ? std::string_view(parser_->origin) : "");
        // Kept in the session because async_write reads from it until it completes. One answer is
        // in flight at a time: the next request is read only after this write, which also keeps
        // pipelined answers in order.
        out_ = serialize(reply, withBody, close, parser_ && parser_->httpVersion == 10,
                         headers ? std::string_view(*headers) : std::string_view());
        lowest().expires_after(std::chrono::seconds(impl_.options.timeoutSeconds));
        asio::async_write(stream_, asio::buffer(out_),
                          [self = this->shared_from_this(), close](beast::error_code ec,
                                                                  std::size_t) {
                              if (ec || close) return self->close();
                              self->waitForRequest();
                          });
    }

    void close() {
        beast::error_code ignored;
        lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    Impl& impl_;
    asio::io_context& loop_;  // the one this connection lives on
    BoardStoreLane* lane_;    // the store's side on that loop; null: blocking threads
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    std::string peer_;    // the connection's address (counted against its cap)
    std::string client_;  // the address requests are limited and logged under
    std::string path_;
    std::string_view query_;  // in the parser's target
    std::string out_;
    bool admitted_ = false;  // the request passed the rate limit at its header
    Clock::time_point start_ = Clock::now();
    bool idle_ = false;
    std::weak_ptr<SessionBase> registered_;  // its entry among the live sessions
};

template <class Stream>
void ServerState::startSession(Stream&& stream, std::string address, std::size_t loopIndex) {
    auto session = std::make_shared<Session<Stream>>(*this, std::move(stream), std::move(address),
                                                     loopIndex);
    {
        std::lock_guard lock(sessionsMutex);
        std::weak_ptr<SessionBase> entry = session;
        // Registered before it starts: stop() sets `stopping` first and collects the set
        // afterwards, so a new session is either found there or sees the flag in waitForRequest().
        sessions.insert(entry);
        session->registered(std::move(entry));
    }
    session->start();
}

void ServerState::refuseConnection(tcp::socket socket, bool perAddress) {
    // A short answer, then close: whatever the client sends is never read.
    auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
    BoardReply reply = BoardService::refusal(Outcome::TooManyRequests);
    // 429 when this address holds too many connections itself, 503 when the server as a whole is
    // full.
    reply.status = perAddress ? 429 : 503;
    reply.retryAfterSeconds = 1;
    // No session owns this write, so its handler holds the stream and the bytes and keeps both
    // alive until it ends or the one second is up.
    auto bytes = std::make_shared<std::string>(serialize(reply, true, true, false));
    stream->expires_after(std::chrono::seconds(1));
    asio::async_write(*stream, asio::buffer(*bytes), [stream, bytes](beast::error_code, std::size_t) {
        beast::error_code ignored;
        stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream->close();
    });
}

void ServerState::accept() {
    // Takes the loops in turn: with 3 of them, successive accepts go to 0, 1, 2 and 0 again. The
    // socket is made for loop k, but the handler runs on loop 0, the acceptor's.
    const std::size_t k = nextLoop++ % loops.size();
    acceptor.async_accept(loop(k), [this, k](beast::error_code ec, tcp::socket socket) {
        if (stopping || !acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors and the like: try again shortly instead of spinning.
            auto timer = std::make_shared<asio::steady_timer>(loop(0), std::chrono::milliseconds(50));
            timer->async_wait([this, timer](beast::error_code) {
                if (!stopping) accept();
            });
            return;
        }
        beast::error_code addrError;
        auto endpoint = socket.remote_endpoint(addrError);
        // A peer that has already gone may have no address to give; such connections share the
        // count kept under "-".
        std::string address = addrError ? std::string("-") : endpoint.address().to_string();
        socket.set_option(tcp::no_delay(true), addrError);
        bool perAddress = false;
        if (!admit(address, perAddress)) {
            refuseConnection(std::move(socket), perAddress);
        } else {
            // Started on its own loop's thread.
            asio::post(loop(k), [this, k, socket = std::move(socket), address = std::move(address)]() mutable {
                if (tlsContext)
                    startSession(beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tlsContext),
                                 std::move(address), k);
                else
                    startSession(beast::tcp_stream(std::move(socket)), std::move(address), k);
            });
        }
        accept();
    });
}

}  // namespace

struct BoardHttpServer::Impl : ServerState {
    using ServerState::ServerState;
};

// Opens the port already, so a bad certificate, a bad address or a busy port throws here and not
// in run(), and port() is valid once the object exists. Clients that connect before run() wait in
// the listen queue.
BoardHttpServer::BoardHttpServer(BoardService& service, AccessLog& log, const HttpOptions& o)
    : impl_(std::make_unique<Impl>(service, log, o)) {
    if (o.certPath.empty() != o.keyPath.empty())
        throw std::runtime_error("--cert 和 --key 需要一起给出");
    if (!o.certPath.empty()) {
        impl_->tlsContext.emplace(asio::ssl::context::tls_server);
        auto& ctx = *impl_->tlsContext;
        // Rules out the older protocols, which leaves TLS 1.2 and newer.
        ctx.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
        beast::error_code ec;
        ctx.use_certificate_chain_file(o.certPath, ec);
        if (!ec) ctx.use_private_key_file(o.keyPath, asio::ssl::context::pem, ec);
        if (ec) throw std::runtime_error("无法加载证书或私钥：" + o.certPath + "，" + o.keyPath);
    }
    beast::error_code ec;
    auto address = asio::ip::make_address(o.bind, ec);
    if (ec) throw std::runtime_error("无法监听 " + o.bind + "（地址无效）");
    tcp::endpoint endpoint(address, static_cast<unsigned short>(o.port));
    tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    // Plain SO_REUSEADDR, never SO_REUSEPORT: a second server must not bind the same port.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("无法监听 " + o.bind + ":" + std::to_string(o.port) +
                                 "（端口被占用？）");
    // Asked back from the socket, because with port 0 the system picks one.
    impl_->port = a.local_endpoint().port();
}

BoardHttpServer::~BoardHttpServer() {
    // stop() only asks for the end and does not wait for run(), which must have returned before
    // the object is destroyed. join() then waits for pool jobs, which still use the service and
    // the loops.
    stop();
    impl_->blocking.join();
}

int BoardHttpServer::port() const {
    return impl_->port;
}
bool BoardHttpServer::tls() const {
    return impl_->tlsContext.has_value();
}

bool BoardHttpServer::run() {
    {
        // Every loop runs until stop(), also while none of its connections has anything to do.
        std::lock_guard lock(impl_->guardsMutex);
        // Checked under the lock shared with stop(): either this sees `stopping` and returns, or
        // stop() finds the guards made here and clears them. Guards added after stop() would keep
        // the loops running for good.
        if (impl_->stopping) return true;
        for (auto& l : impl_->loops) impl_->guards.push_back(asio::make_work_guard(*l));
    }
    impl_->accept();
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl_->loops.size(); ++i)
        threads.emplace_back([this, i] { impl_->loop(i).run(); });
    // The calling thread serves loop 0 itself, so 4 loops take 3 extra threads. A loop returns
    // once its guard is gone and no work is left on it.
    impl_->loop(0).run();
    for (auto& t : threads) t.join();
    return true;
}

void BoardHttpServer::stop() {
    {
        std::lock_guard lock(impl_->guardsMutex);
        // A second call ends here. Clearing the guards breaks off no request; it lets each loop
        // return when its own work is done.
        if (impl_->stopping.exchange(true)) return;
        impl_->guards.clear();
    }
    // Closed on its own loop, as the acceptor must not be used from two threads at once. The
    // pending accept then ends, and its handler returns because `stopping` is set.
    asio::post(impl_->acceptor.get_executor(), [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
    });
    // Held outside the lock: a session let go here removes itself from the set.
    std::vector<std::shared_ptr<ServerState::SessionBase>> live;
    {
        std::lock_guard lock(impl_->sessionsMutex);
        for (auto& w : impl_->sessions)
            if (auto s = w.lock()) live.push_back(std::move(s));
    }
    for (auto& s : live) s->stopIfIdle();
}

}  // namespace sd::board
