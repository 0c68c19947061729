#pragma once
// The application: opens the window (or a headless surface), loads the first scene and runs
// the loop.
//
// Window mode runs in real time: the wall clock fills an accumulator that is spent in fixed
// simulated frames (SceneManager::frame(), Time::frameDuration() each, at most
// maxCatchUpFrames per presented frame so a stall does not snowball), then the active scene is
// drawn once and presented. Presentation is paced by vsync, else by Time::targetFrameRate().
//
// Headless mode runs simulated frames as fast as it can for `seconds` or `frames` of
// simulated time. Each frame is drawn through a null renderer (the draw code runs, nothing is
// painted); frames that are due for a screenshot are drawn in software into memory.
//
// Headless, asynchronous HTTP answers reach the game a fixed number of simulated frames after
// their request started (AppConfig::headlessHttpAnswerFrames), so two headless runs of the same
// seed get them at the same frames; a window takes them at the frame they arrive in.
//
// Screenshots are taken of the first frame at or after their simulated time (seconds since
// the start of the run), in window and headless mode, and written as PNG.
//
// Between frames the loop hands every SDL event to the input module
// (sd::detail::handleSdlEvent) and publishes window events (AppEvents.h); before every
// simulated frame it calls sd::detail::beginInputFrame().
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sd {

class Renderer;

struct ScreenshotRequest {
    std::filesystem::path path;
    double atSeconds = -1.0;  // simulated seconds; negative: the last frame of the run
};

struct AppConfig {
    enum class Mode { Window, Headless };
    Mode mode = Mode::Window;
    std::string title = "Sector Drift";
    int width = 1280;  // pixels (window, or the headless surface)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool softwareRenderer = false;  // window mode: SDL's software renderer
    /// Simulated run length; both 0: a window runs until closed, headless until the last
    /// screenshot (10 s when there is none).
    double seconds = 0.0;
    long frames = 0;
    std::vector<ScreenshotRequest> screenshots;
    std::string scene = "sample";  // the first scene
    int maxCatchUpFrames = 5;
    /// SVG raster scale (SpriteLibrary); 0: from the screen height (1 at 1080 pixels).
    float rasterScale = 0.0f;
    /// The persistent data folder given with --data-dir (empty: the platform's default); the
    /// save module reads it from Application::current()->config().
    std::string dataDir;
    /// The CJK font setting (empty: the built-in fallbacks).
    std::string fontPath;
    int fontFace = 0;
    /// Print start-up and run figures on stdout at the end (the benchmarks read them): the
    /// time from `startedAt` to the first frame drawn, frames simulated and drawn, the frames
    /// drawn per wall-clock second, and the process's peak resident memory.
    bool printStats = false;
    /// When the process began (main's first line); default: when run() starts.
    std::optional<std::chrono::steady_clock::time_point> startedAt;
    /// Headless: every asynchronous HTTP answer reaches the game this many simulated frames
    /// after its request started (HttpClient::setAnswerFrames; the loop waits for a late one,
    /// up to the request's time-out), so a headless run's network timing is part of its seed
    /// and not of the machine's speed. 0: as the answers arrive. A window never waits for the
    /// network: there answers always come as they arrive.
    int headlessHttpAnswerFrames = 30;
    /// Called once after the last simulated frame, while its scene is still loaded (a replay
    /// takes its final state hash here).
    std::function<void()> afterLastFrame;
};

class Application {
public:
    explicit Application(AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs to the end; returns 0, or 1 when something asked for failed (a screenshot that
    /// could not be written or whose time was never reached). Throws when the first scene or
    /// the renderer cannot be made. In a browser a window-mode run() returns 0 at once and the
    /// browser drives the loop from then on (detail/FramePacing.h): the Application must then
    /// live for the rest of the page (allocate it, never destroy it).
    int run();
    /// Ends the loop after the current frame.
    void quit();

    /// The running application, or nullptr.
    static Application* current();
    const AppConfig& config() const { return config_; }
    Renderer* renderer() const;
    /// Simulated frames run and frames presented (drawn) so far.
    long simulatedFrames() const { return simulated_; }
    long presentedFrames() const { return presented_; }
    /// Presented frames per second of wall time over the last second (window mode).
    double measuredFps() const { return fps_; }
    /// Screenshots written so far.
    const std::vector<std::filesystem::path>& writtenScreenshots() const { return written_; }

private:
    struct Impl;
    void begin();
    int finish();
    AppConfig config_;
    std::unique_ptr<Impl> impl_;
    long simulated_ = 0;
    long presented_ = 0;
    double fps_ = 0.0;
    std::vector<std::filesystem::path> written_;
};

}  // namespace sd
