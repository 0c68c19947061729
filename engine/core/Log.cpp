/*
 * Passes each logged line to standard error and to the installed sinks; the sink list, the next id
 * and the console flag form one shared state behind one mutex. Log::write joins its parts and
 * hands the result to line, which does the delivery. LogCapture is itself a sink: it registers on
 * construction, stores each line in its own vector and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace sd {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void detail::appendLogPart(std::string& out, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    out += buf;
}

void Log::line(std::string_view text) {
    auto& s = state();
    // The sinks are copied under the lock and called after its release, so a sink can add or
    // remove sinks without deadlocking on the non-recursive mutex.
    std::vector<Sink> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        console = s.console;
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    std::string l(text);
    if (console) {
        std::fwrite(l.data(), 1, l.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& sink : sinks) sink(l);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // An id that is not in the list removes nothing.
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::setConsoleEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

LogCapture::LogCapture() {
    sink_ = Log::addSink([this](const std::string& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() { Log::removeSink(sink_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace sd
