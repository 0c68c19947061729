/*
 * Splits a frame's time among phases and, in finer detail, among labelled callers. Both kinds of
 * scope work alike: entering charges the time since the last reading to whatever was running and
 * takes over, and leaving charges the inner one and hands back. The current entry and last reading
 * are shared, while each scope object remembers its predecessor, so the nested objects form a
 * stack. Nothing is locked, so scopes must stay on one thread and end in reverse order.
 */
#include "engine/core/FrameProfiler.h"

#include <cxxabi.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace sd {
namespace {

// The two clocks have unrelated zero points, so threadTime_ must not change while a Scope is open.
std::int64_t nowNs(bool threadTime) {
    if (threadTime) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The detail's labels live for the process; a frame's counters are indexed by label slot.
struct DetailState {
    // Compared by address, not by text, so finding a known slot builds no label.
    std::map<std::pair<const char*, const std::type_info*>, int> typed;
    std::map<std::string, int, std::less<>> named;
    // Held by pointer so that a label stays where it is when the vector grows; DetailLine hands
    // out its address.
    std::vector<std::unique_ptr<std::string>> labels;
    std::vector<std::int64_t> ns;
    std::vector<int> calls;
    std::vector<int> touched;  // slots with calls this frame
    int current = -1;
    std::int64_t since = 0;

    // labels, ns and calls grow together, which makes one slot number valid in all three.
    int add(std::string label) {
        labels.push_back(std::make_unique<std::string>(std::move(label)));
        ns.push_back(0);
        calls.push_back(0);
        return static_cast<int>(labels.size()) - 1;
    }
};

DetailState& detail() {
    static DetailState d;
    return d;
}

std::string readableName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc and must be freed here. If demangling fails, the
    // raw type name serves as the label.
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : type.name();
    std::free(text);
    return out;
}

}  // namespace

void FrameProfiler::beginFrame() {
    frame_ = {};
    DetailState& d = detail();
    // Resetting only the touched slots ties the cost to what ran last frame, not to the number of
    // labels known.
    for (int slot : d.touched) {
        d.ns[static_cast<std::size_t>(slot)] = 0;
        d.calls[static_cast<std::size_t>(slot)] = 0;
    }
    d.touched.clear();
}

std::vector<FrameProfiler::DetailLine> FrameProfiler::details() {
    const DetailState& d = detail();
    std::vector<DetailLine> out;
    out.reserve(d.touched.size());
    for (int slot : d.touched) {
        const auto i = static_cast<std::size_t>(slot);
        out.push_back({d.labels[i].get(), d.ns[i], d.calls[i]});
    }
    return out;
}

int FrameProfiler::typedSlot(const char* what, const std::type_info& type) {
    DetailState& d = detail();
    const auto key = std::make_pair(what, &type);
    auto it = d.typed.find(key);
    if (it != d.typed.end()) return it->second;
    const int slot = d.add(std::string(what) + ' ' + readableName(type));
    d.typed.emplace(key, slot);
    return slot;
}

int FrameProfiler::namedSlot(const char* what, std::string_view name) {
    DetailState& d = detail();
    // Names are matched by content, so the label is built even when the slot already exists.
    std::string label = std::string(what) + ' ' + std::string(name);
    auto it = d.named.find(label);
    if (it != d.named.end()) return it->second;
    const int slot = d.add(label);
    d.named.emplace(std::move(label), slot);
    return slot;
}

// The detail reads the wall clock (a thread's CPU clock costs a system call, which made a
// detailed frame several times slower); the phases keep their own clock.
void FrameProfiler::Detail::enter(int slot) {
    DetailState& d = detail();
    const std::int64_t now = nowNs(false);
    // An outer scope running from 0 to 100 with an inner one from 30 to 50 gets 30 here and 50 in
    // its own leave(), 80 in all; the inner one gets 20.
    if (d.current >= 0) d.ns[static_cast<std::size_t>(d.current)] += now - d.since;
    const auto i = static_cast<std::size_t>(slot);
    // Only the first call in a frame adds the slot, so details() lists it once.
    if (d.calls[i]++ == 0) d.touched.push_back(slot);
    previous_ = d.current;
    d.current = slot;
    d.since = now;
    // The destructor goes by this flag, so a scope that was entered is also left if detail is
    // switched off meanwhile.
    active_ = true;
}

void FrameProfiler::Detail::leave() {
    DetailState& d = detail();
    const std::int64_t now = nowNs(false);
    if (d.current >= 0) d.ns[static_cast<std::size_t>(d.current)] += now - d.since;
    d.current = previous_;
    // The outer scope's time restarts now, which leaves the inner scope's span out of it.
    d.since = now;
}

const char* FrameProfiler::name(Phase p) {
    switch (p) {
        case Phase::Behaviours: return "behaviours";
        case Phase::Physics: return "physics";
        case Phase::UiLayout: return "ui layout";
        case Phase::UiDraw: return "ui draw";
        case Phase::WorldDraw: return "world draw";
        // Count is the number of phases, not a phase, and falls through to "?".
        case Phase::Count: break;
    }
    return "?";
}

void FrameProfiler::Scope::enter(Phase phase) {
    // The same hand-over as in Detail, but on the phase counters and the clock that threadTime_
    // selects.
    const std::int64_t now = nowNs(threadTime_);
    if (current_ >= 0) frame_.ns[static_cast<std::size_t>(current_)] += now - since_;
    previous_ = current_;
    current_ = static_cast<int>(phase);
    since_ = now;
    active_ = true;
}

void FrameProfiler::Scope::leave() {
    const std::int64_t now = nowNs(threadTime_);
    if (current_ >= 0) frame_.ns[static_cast<std::size_t>(current_)] += now - since_;
    current_ = previous_;
    since_ = now;
}

}  // namespace sd
