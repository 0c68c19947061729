/*
 * Keeps one process-wide list of event handlers plus the last known focus and background state.
 * Subscribing hands out an id wrapped in a Subscription, which erases the entry with that id when
 * reset or destroyed. Publishing updates the state first and then calls the handlers.
 */
#include "engine/app/AppEvents.h"

#include <algorithm>
#include <vector>

namespace sd {
namespace {

struct Entry {
    int id;
    AppEvents::Handler handler;
};
struct State {
    std::vector<Entry> handlers;
    int nextId = 1;
    bool focus = true;
    bool background = false;
};
State& st() {
    static State s;
    return s;
}

}  // namespace

AppEvents::Subscription& AppEvents::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // Drops the handler held so far; zeroing the source's id afterwards keeps its destructor
        // from unsubscribing the handler just taken over.
        reset();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void AppEvents::Subscription::reset() {
    if (id_ == 0) return;
    auto& h = st().handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const Entry& e) { return e.id == id_; }),
            h.end());
    id_ = 0;
}

AppEvents::Subscription AppEvents::subscribe(Handler handler) {
    int id = st().nextId++;
    st().handlers.push_back({id, std::move(handler)});
    return Subscription(id);
}

void AppEvents::publish(const AppEvent& event) {
    auto& s = st();
    // Set before the handlers run, so hasFocus() and inBackground() already give the new state
    // inside them.
    if (event.type == AppEventType::FocusLost) s.focus = false;
    if (event.type == AppEventType::FocusGained) s.focus = true;
    if (event.type == AppEventType::WillEnterBackground) s.background = true;
    if (event.type == AppEventType::DidEnterForeground) s.background = false;
    // By id: handlers may subscribe or unsubscribe while we go through the list.
    std::vector<int> ids;
    for (const auto& e : s.handlers) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(s.handlers.begin(), s.handlers.end(),
                               [&](const Entry& e) { return e.id == id; });
        // Unsubscribed by an earlier handler during this event.
        if (it == s.handlers.end()) continue;
        Handler h = it->handler;  // a copy: the handler may unsubscribe itself
        h(event);
    }
}

bool AppEvents::hasFocus() {
    return st().focus;
}
bool AppEvents::inBackground() {
    return st().background;
}

void AppEvents::reset() {
    auto& s = st();
    // nextId keeps counting, so a Subscription from before the reset cannot erase a newer handler.
    s.handlers.clear();
    s.focus = true;
    s.background = false;
}

}  // namespace sd
