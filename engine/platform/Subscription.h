#pragma once
// Keeps a handler attached while it lives: dropping (or reset()) detaches it. A behaviour keeps
// the Subscription as a member, so its handlers go away with it (no callback into an object
// that has gone). Move-only.
#include <functional>
#include <utility>

namespace sd {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> detach) : detach_(std::move(detach)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& o) noexcept : detach_(std::exchange(o.detach_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            detach_ = std::exchange(o.detach_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    /// Detaches now.
    void reset() {
        if (auto d = std::exchange(detach_, nullptr)) d();
    }
    bool active() const { return static_cast<bool>(detach_); }

private:
    std::function<void()> detach_;
};

}  // namespace sd
