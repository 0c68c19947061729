#pragma once
// The run's event channel: how a lower subsystem tells higher ones that something happened
// without including them (the ship was hurt, an enemy was destroyed, a sector was cleared...).
// The event types are the structs of game/flow/RunEvents.h.
//
//     // a subscriber (the HUD, the robot, the tips, the combos, the wave director):
//     hurtSub_ = RunState::events().subscribe<ShipHurt>(RunListener::Hud,
//                                                       [this](const ShipHurt& e) { ... });
//     // the publisher, where it happens:
//     RunState::events().publish(ShipHurt{damage, false, status()});
//
// Dispatch is synchronous: publish returns after every handler has run. Handlers run in the
// order of their RunListener rank (see RunEvents.h), then in subscription order, so the order
// of effects does not depend on which behaviour woke first and a run stays deterministic.
// Handlers may publish further events (those are dispatched at once, inside the outer
// publish), subscribe and unsubscribe; a handler unsubscribed during a dispatch is not called
// after that. Keep the returned Subscription as a member: it unsubscribes when destroyed, and
// stays harmless if the channel goes first.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

enum class RunListener : int;

class RunEventChannel {
    struct Entry {
        std::type_index type;
        int rank;
        std::uint64_t id;
        std::function<void(const void*)> call;
    };
    struct Shared {
        std::vector<Entry> entries;  // sorted by (rank, id)
        std::uint64_t nextId = 1;
    };

public:
    /// Unsubscribes when destroyed or reset; move-only.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { reset(); }
        Subscription(Subscription&& o) noexcept : shared_(std::move(o.shared_)), id_(o.id_) {
            o.id_ = 0;
        }
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                reset();
                shared_ = std::move(o.shared_);
                id_ = o.id_;
                o.id_ = 0;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void reset() {
            if (auto s = shared_.lock()) {
                auto& v = s->entries;
                v.erase(std::remove_if(v.begin(), v.end(), [this](const Entry& e) { return e.id == id_; }),
                        v.end());
            }
            shared_.reset();
            id_ = 0;
        }
        bool active() const { return id_ != 0 && !shared_.expired(); }

    private:
        friend class RunEventChannel;
        Subscription(std::weak_ptr<Shared> s, std::uint64_t id) : shared_(std::move(s)), id_(id) {}
        std::weak_ptr<Shared> shared_;
        std::uint64_t id_ = 0;
    };

    template <class E>
    [[nodiscard]] Subscription subscribe(RunListener who, std::function<void(const E&)> handler) {
        const std::uint64_t id = shared_->nextId++;
        Entry entry{std::type_index(typeid(E)), static_cast<int>(who), id,
                    [h = std::move(handler)](const void* e) { h(*static_cast<const E*>(e)); }};
        auto& v = shared_->entries;
        auto at = std::upper_bound(v.begin(), v.end(), entry.rank,
                                   [](int rank, const Entry& e) { return rank < e.rank; });
        v.insert(at, std::move(entry));
        return Subscription(shared_, id);
    }

    /// Calls every handler of E now, in rank order.
    template <class E>
    void publish(const E& event) {
        const std::type_index type(typeid(E));
        // Ids of the handlers present now; each is looked up again before its call, so one
        // removed by an earlier handler is skipped and one added meanwhile waits for the next
        // publish.
        std::vector<std::uint64_t> ids;
        for (const Entry& e : shared_->entries)
            if (e.type == type) ids.push_back(e.id);
        auto keep = shared_;  // a handler may end the run (and this channel) mid-dispatch
        for (std::uint64_t id : ids) {
            auto& v = keep->entries;
            auto it = std::find_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; });
            if (it == v.end()) continue;
            auto call = it->call;  // the vector may change under the call
            call(&event);
        }
    }

    /// Handlers subscribed to E (diagnostics and tests of the wiring).
    template <class E>
    int subscriberCount() const {
        const std::type_index type(typeid(E));
        return static_cast<int>(std::count_if(shared_->entries.begin(), shared_->entries.end(),
                                              [&](const Entry& e) { return e.type == type; }));
    }

private:
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
