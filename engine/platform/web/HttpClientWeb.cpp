// The browser's HttpClient: the page's own asynchronous XMLHttpRequest instead of sockets and
// threads.
//
// getAsync and postFormAsync send an asynchronous request with the options' time-out (for the
// whole request); its answer arrives as a browser event on the page's one thread and is posted
// to MainThread, so the callback runs at the next drain(), as on a desktop. A page has no
// blocking requests: a synchronous XMLHttpRequest would hold the page's one thread (no frames,
// no input) for as long as a hanging server keeps it, and browsers allow it no time-out. So the
// blocking get/postForm fail at once with an error that says so, and inBackground runs its job
// at the next drain() on the page's thread.
//
// Cross-origin: the board is another origin than the page, so its answers need the CORS
// headers for the page's origin. Content-Type on a GET (which has no body) is dropped, so a
// read stays a "simple" request that needs no preflight; a form POST is one already.
#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/detail/HttpAddress.h"
#include "engine/platform/detail/HttpAsyncState.h"

namespace sd {

namespace {

using State = detail::HttpAsyncState;

// clang-format off
// Headers are handed over as "name\nvalue\n..." text; `body` is null for a GET.
EM_JS(void, sd_xhr_send_async, (int id, const char* method, const char* url, const char* headers,
                                const char* body, int timeoutMs), {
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
    var text = body ? UTF8ToString(body) : null;
    try {
        xhr.open(UTF8ToString(method), UTF8ToString(url), true);
        xhr.timeout = timeoutMs;
        var h = UTF8ToString(headers).split("\n");
        for (var i = 0; i + 1 < h.length; i += 2) xhr.setRequestHeader(h[i], h[i + 1]);
        xhr.send(text);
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

// Requests sent and not yet answered, by the page's handle.
std::map<int, std::shared_ptr<State>>& inFlight() {
    static std::map<int, std::shared_ptr<State>> m;
    return m;
}
int nextId = 1;

std::string headerText(const HttpOptions& options, bool isGet) {
    std::string out;
    for (const auto& [k, v] : options.headers) {
        std::string lower = k;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (isGet && lower == "content-type") continue;  // keeps the read a simple request
        out += k + "\n" + v + "\n";
    }
    if (!isGet) out += "Content-Type\napplication/x-www-form-urlencoded\n";
    return out;
}

std::string taken(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

HttpResult noBlockingRequests(const std::string& url) {
    Log::write("HTTP: 网页里没有阻塞式请求：", url);
    return detail::httpFailure("blocking requests are not available in a browser page");
}

}  // namespace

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
    state->transferEnded();
    detail::deliverOnMainThread(std::move(state), status == 0 ? detail::httpFailure(std::move(e))
                                                              : detail::httpAnswer(status, std::move(b)));
}

namespace sd {

HttpRequest HttpClient::startAsync(bool post, std::string url, std::string body,
                                   std::function<void(const HttpResult&)> onDone,
                                   HttpOptions options) {
    auto state = std::make_shared<State>();
    state->onDone = std::move(onDone);
    auto address = detail::parseHttpAddress(url);
    if (!address) {
        detail::deliverOnMainThread(state, detail::badAddress(url));
        return HttpRequest(std::move(state));
    }
    const int id = nextId++;
    inFlight()[id] = state;
    state->abort = [id] {
        inFlight().erase(id);
        sd_xhr_abort(id);
    };
    const double seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : 10.0;
    sd_xhr_send_async(id, post ? "POST" : "GET", address->url().c_str(),
                      headerText(options, !post).c_str(), post ? body.c_str() : nullptr,
                      static_cast<int>(seconds * 1000.0));
    return HttpRequest(std::move(state));
}

HttpResult HttpClient::get(const std::string& url, const HttpOptions&) {
    return noBlockingRequests(url);
}

HttpResult HttpClient::postForm(const std::string& url, const FormFields&, const HttpOptions&) {
    return noBlockingRequests(url);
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
