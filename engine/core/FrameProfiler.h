#pragma once
// Where a frame's time goes, for the benchmarks: exclusive wall-clock nanoseconds per phase
// (behaviours, physics, UI layout, UI draw, world draw). Off by default; when off a scope costs
// one branch. Timings are diagnostics only: nothing in the game reads them, and tests never
// assert on them.
//
//     FrameProfiler::setEnabled(true);
//     FrameProfiler::beginFrame();
//     SceneManager::frame(); RenderSystem::drawScene(nullptr, r);
//     const auto& f = FrameProfiler::frame();   // f.ns[Phase::Physics] ...
//
// Scopes nest: time spent in an inner scope is not counted in the outer one.
//
// For finding what makes a slow frame, setDetailed(true) also splits it by who ran: each
// Behaviour's hooks by kind and type ("update Foo"), each scene system's steps, the physics
// step's parts. Detail scopes nest the same way (exclusive) and read the wall clock. They cost
// a map look-up and a clock read each, so a detailed run's totals are higher than a plain
// one's; use it to compare the parts of one frame, not as the frame's figure.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace sd {

enum class ProfilePhase : int { Behaviours, Physics, UiLayout, UiDraw, WorldDraw, Count };
constexpr int kProfilePhases = static_cast<int>(ProfilePhase::Count);

/// One frame's nanoseconds per phase.
struct ProfileFrame {
    std::array<std::int64_t, kProfilePhases> ns{};
    std::int64_t operator[](ProfilePhase p) const { return ns[static_cast<std::size_t>(p)]; }
    std::int64_t total() const {
        std::int64_t t = 0;
        for (auto v : ns) t += v;
        return t;
    }
};

class FrameProfiler {
public:
    using Phase = ProfilePhase;
    static constexpr int kPhases = kProfilePhases;
    using Frame = ProfileFrame;

    static void setEnabled(bool on) { enabled_ = on; }
    /// Counts the calling thread's CPU time instead of wall-clock time: what a frame costs
    /// without the time another process held the core (on a shared machine a preempted frame
    /// otherwise looks slow in whatever phase the scheduler's tick fell).
    static void setThreadTime(bool on) { threadTime_ = on; }
    static bool enabled() { return enabled_; }
    /// Clears the running frame's counters.
    static void beginFrame();
    /// The counters since beginFrame().
    static const Frame& frame() { return frame_; }
    static const char* name(Phase p);

    /// Times the enclosing block as `phase` (exclusive of nested scopes).
    class Scope {
    public:
        explicit Scope(Phase phase) {
            if (enabled_) enter(phase);
        }
        ~Scope() {
            if (active_) leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void enter(Phase phase);
        void leave();
        bool active_ = false;
        int previous_ = -1;
    };

    static void setDetailed(bool on) { detailed_ = on; }
    static bool detailed() { return detailed_; }

    /// One line of the running frame's detail: its label, exclusive nanoseconds and calls.
    struct DetailLine {
        const std::string* label;
        std::int64_t ns;
        int calls;
    };
    /// The detail lines of the running frame that ran at least once, in no particular order.
    static std::vector<DetailLine> details();

    /// Times the enclosing block under "what Type" (or "what name") when detailed.
    class Detail {
    public:
        Detail(const char* what, const std::type_info& type) {
            if (detailed_) enter(typedSlot(what, type));
        }
        Detail(const char* what, std::string_view name) {
            if (detailed_) enter(namedSlot(what, name));
        }
        ~Detail() {
            if (active_) leave();
        }
        Detail(const Detail&) = delete;
        Detail& operator=(const Detail&) = delete;

    private:
        void enter(int slot);
        void leave();
        bool active_ = false;
        int previous_ = -1;
    };

private:
    static int typedSlot(const char* what, const std::type_info& type);
    static int namedSlot(const char* what, std::string_view name);

    static inline bool detailed_ = false;
    static inline bool enabled_ = false;
    static inline bool threadTime_ = false;
    static inline Frame frame_{};
    static inline int current_ = -1;
    static inline std::int64_t since_ = 0;
};

}  // namespace sd
