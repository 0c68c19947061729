// The browser's HttpClient: the page's own XMLHttpRequest instead of sockets and threads.
//
// getAsync sends an asynchronous request; its answer arrives as a browser event on the page's
// one thread and is posted to MainThread, so the callback still runs at the next drain(), as
// on a desktop. The blocking get/postForm use a synchronous request, which a browser allows
// on the page's thread; it cannot carry a time-out there (browsers refuse one), so the time-out
// of HttpOptions applies to getAsync only. There are no worker threads: inBackground runs its
// job at the next drain() on the page's thread, where its blocking requests hold the page
// while they last.
//
// Cross-origin: the board is another origin than the page, so its answers need the CORS
// headers for the page's origin. Content-Type on a GET (which has no body) is dropped, so a
// read stays a "simple" request that needs no preflight; a form POST is one already.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"

namespace sd {

namespace detail {

struct HttpAsyncState {
    int id = 0;  // the page's handle of the request; 0 once finished
    bool cancelled = false;
    bool delivered = false;
    bool detached = false;
    std::function<void(const HttpResult&)> onDone;
    std::optional<HttpResult> result;

    void cancel();
};

}  // namespace detail

namespace {

using State = detail::HttpAsyncState;

// clang-format off
// Headers are handed over as "name\nvalue\n..." text.
EM_JS(int, sd_xhr_send_sync, (const char* method, const char* url, const char* headers,
                              const char* body, char** outBody, char** outError), {
    var setOut = function(ptr, text) {
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        HEAP32[ptr >> 2] = p;
    };
    try {
        var xhr = new XMLHttpRequest();
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        var h = UTF8ToString(headers).split("\n");
        for (var i = 0; i + 1 < h.length; i += 2) xhr.setRequestHeader(h[i], h[i + 1]);
        xhr.send(body ? UTF8ToString(body) : null);
        setOut(outBody, xhr.responseText || "");
        return xhr.status;
    } catch (e) {
        setOut(outError, String(e && e.message ? e.message : e));
        return 0;
    }
});

EM_JS(void, sd_xhr_send_async, (int id, const char* url, const char* headers, int timeoutMs), {
    var requests = Module.sdHttpRequests || (Module.sdHttpRequests = {});
    var xhr = new XMLHttpRequest();
    requests[id] = xhr;
    var finish = function(status, text, error) {
        if (!(id in requests)) return;
        delete requests[id];
        var pass = function(s) {
            if (s === null) return 0;
            var n = lengthBytesUTF8(s) + 1;
            var p = _malloc(n);
            stringToUTF8(s, p, n);
            return p;
        };
        _sd_http_async_done(id, status, pass(text), pass(error));
    };
    xhr.onload = function() { finish(xhr.status, xhr.responseText || "", null); };
    xhr.onerror = function() { finish(0, null, "connection failed"); };
    xhr.ontimeout = function() { finish(0, null, "timed out"); };
    xhr.onabort = function() { finish(0, null, "cancelled"); };
    try {
        xhr.open("GET", UTF8ToString(url), true);
        xhr.timeout = timeoutMs;
        var h = UTF8ToString(headers).split("\n");
        for (var i = 0; i + 1 < h.length; i += 2) xhr.setRequestHeader(h[i], h[i + 1]);
        xhr.send(null);
    } catch (e) {
        setTimeout(function() { finish(0, null, String(e && e.message ? e.message : e)); }, 0);
    }
});

EM_JS(void, sd_xhr_abort, (int id), {
    var requests = Module.sdHttpRequests || {};
    var xhr = requests[id];
    if (!xhr) return;
    delete requests[id];
    xhr.abort();
});
// clang-format on

std::map<int, std::shared_ptr<State>>& inFlight() {
    static std::map<int, std::shared_ptr<State>> m;
    return m;
}
int nextId = 1;

bool isHttpAddress(const std::string& url) {
    auto sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && url.size() > sep + 3 &&
           url[sep + 3] != '/' && url[sep + 3] != ':';
}

std::string headerText(const HttpOptions& options, bool isGet) {
    std::string out;
    for (const auto& [k, v] : options.headers) {
        std::string lower = k;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (isGet && lower == "content-type") continue;  // keeps the read a simple request
        out += k + "\n" + v + "\n";
    }
    return out;
}

HttpResult finished(int status, std::string body, std::string error) {
    HttpResult r;
    r.status = status;
    r.body = std::move(body);
    if (status == 0) {
        r.error = error.empty() ? "connection failed" : error;
    } else {
        r.ok = status >= 200 && status < 300;
        if (!r.ok) r.error = "HTTP " + std::to_string(status);
    }
    return r;
}

std::string taken(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

HttpResult sendSync(const char* method, const std::string& url, const std::string& body,
                    const HttpOptions& options) {
    if (!isHttpAddress(url)) {
        HttpResult r;
        r.error = "bad address \"" + url + "\" (expected http:// or https://)";
        return r;
    }
    const bool isGet = std::string(method) == "GET";
    std::string headers = headerText(options, isGet);
    if (!isGet) headers += "Content-Type\napplication/x-www-form-urlencoded\n";
    char* outBody = nullptr;
    char* outError = nullptr;
    int status = sd_xhr_send_sync(method, url.c_str(), headers.c_str(),
                                  isGet ? nullptr : body.c_str(), &outBody, &outError);
    return finished(status, taken(outBody), taken(outError));
}

}  // namespace

void detail::HttpAsyncState::cancel() {
    cancelled = true;
    onDone = nullptr;
    if (id != 0) {
        const int was = id;
        id = 0;
        inFlight().erase(was);
        sd_xhr_abort(was);
    }
}

}  // namespace sd

// The page calls this when an asynchronous request ends; the strings were malloc'd by it.
extern "C" EMSCRIPTEN_KEEPALIVE void sd_http_async_done(int id, int status, char* body,
                                                        char* error) {
    using namespace sd;
    std::string b = taken(body);
    std::string e = taken(error);
    auto it = inFlight().find(id);
    if (it == inFlight().end()) return;  // cancelled meanwhile
    std::shared_ptr<State> state = it->second;
    inFlight().erase(it);
    state->id = 0;
    MainThread::post([state, r = finished(status, std::move(b), std::move(e))]() mutable {
        if (state->cancelled) return;
        std::function<void(const HttpResult&)> cb;
        cb.swap(state->onDone);
        state->result = std::move(r);
        state->delivered = true;
        if (cb) cb(*state->result);
    });
}

namespace sd {

// --- HttpRequest

HttpRequest::~HttpRequest() {
    if (state_ && !state_->detached) state_->cancel();
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        if (state_ && !state_->detached) state_->cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void HttpRequest::cancel() {
    if (state_) state_->cancel();
}

void HttpRequest::detach() {
    if (state_) state_->detached = true;
    state_.reset();
}

bool HttpRequest::pending() const { return state_ && !state_->delivered && !state_->cancelled; }

bool HttpRequest::done() const { return state_ && state_->delivered; }

const HttpResult* HttpRequest::result() const {
    return state_ && state_->result ? &*state_->result : nullptr;
}

// --- HttpClient

HttpResult HttpClient::get(const std::string& url, const HttpOptions& options) {
    return sendSync("GET", url, {}, options);
}

HttpResult HttpClient::postForm(const std::string& url, const FormFields& fields,
                                const HttpOptions& options) {
    return sendSync("POST", url, formEncode(fields), options);
}

HttpRequest HttpClient::getAsync(std::string url, std::function<void(const HttpResult&)> onDone,
                                 HttpOptions options) {
    auto state = std::make_shared<State>();
    state->onDone = std::move(onDone);
    if (!isHttpAddress(url)) {
        HttpResult r;
        r.error = "bad address \"" + url + "\" (expected http:// or https://)";
        MainThread::post([state, r]() mutable {
            if (state->cancelled) return;
            std::function<void(const HttpResult&)> cb;
            cb.swap(state->onDone);
            state->result = std::move(r);
            state->delivered = true;
            if (cb) cb(*state->result);
        });
        return HttpRequest(std::move(state));
    }
    state->id = nextId++;
    inFlight()[state->id] = state;
    const double seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : 10.0;
    sd_xhr_send_async(state->id, url.c_str(), headerText(options, true).c_str(),
                      static_cast<int>(seconds * 1000.0));
    return HttpRequest(std::move(state));
}

std::string HttpClient::percentEncode(std::string_view text) { return escape::percentEncode(text); }

std::string HttpClient::formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(k);
        out += '=';
        out += percentEncode(v);
    }
    return out;
}

namespace {
int jobsWaiting = 0;
}

void HttpClient::inBackground(std::function<void()> job) {
    if (!job) return;
    ++jobsWaiting;
    MainThread::post([job = std::move(job)] {
        --jobsWaiting;
        try {
            job();
        } catch (const std::exception& e) {
            Log::write("后台任务出错：", e.what());
        } catch (...) {
            Log::write("后台任务出错");
        }
    });
}

void HttpClient::shutdown() {
    auto all = inFlight();
    for (auto& [id, state] : all) state->cancel();
}

int HttpClient::runningWorkers() { return static_cast<int>(inFlight().size()) + jobsWaiting; }

// Nothing can be waited for on the page's one thread: the answers come between frames.
bool HttpClient::waitIdle(double) { return runningWorkers() == 0; }

}  // namespace sd
