#pragma once
// Events from the application's window and operating system, published between simulated
// frames (right before the next one runs) to whoever subscribed: quit requests, resizes,
// focus lost and gained (the game pauses on focus loss), the app going to and coming back
// from the background (phones), and raw key presses for engine tools (sample switching, debug
// keys; game input goes through engine/input).
//
//     auto sub = AppEvents::subscribe([this](const AppEvent& e) {
//         if (e.type == AppEventType::FocusLost) pause();
//     });   // keep `sub` as a member: it unsubscribes when destroyed
#include <functional>
#include <string>

namespace sd {

enum class AppEventType {
    Quit,     // the window was closed (the loop ends after this frame)
    Resized,  // width/height: the new screen size in pixels
    FocusLost,
    FocusGained,
    WillEnterBackground,  // phones: about to be suspended
    DidEnterForeground,
    KeyDown,  // key: the key's name ("1", "Escape", "F12"), not repeated
};

struct AppEvent {
    AppEventType type = AppEventType::Quit;
    int width = 0;  // Resized
    int height = 0;
    std::string key;  // KeyDown
};

class AppEvents {
public:
    using Handler = std::function<void(const AppEvent&)>;

    /// Unsubscribes when destroyed; move-only.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { reset(); }
        Subscription(Subscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void reset();
        bool active() const { return id_ != 0; }

    private:
        friend class AppEvents;
        explicit Subscription(int id) : id_(id) {}
        int id_ = 0;
    };

    [[nodiscard]] static Subscription subscribe(Handler handler);
    /// Calls every handler in subscription order (handlers may subscribe or unsubscribe).
    static void publish(const AppEvent& event);

    /// State as of the last published event.
    static bool hasFocus();
    static bool inBackground();
    /// Forgets every handler and state (tests).
    static void reset();
};

}  // namespace sd
