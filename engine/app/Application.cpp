/*
 * Runs the game from start-up to exit code, either in a window or headless. begin() creates the
 * renderer, applies the configuration and loads the scene; then a loop simulates fixed-length
 * frames and draws them; finish() takes leftover screenshots, prints statistics and unloads the
 * scene. In a window, wall-clock time decides how many frames are simulated per pass, while
 * headless simulates exactly one per pass and never waits. The state of the run lives in Impl, so
 * a host such as a browser can drive the window loop one step at a time.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/app/AppEvents.h"
#include "engine/app/detail/FramePacing.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/SdlBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

#if __has_include("engine/input/InputSdl.h")
#include "engine/input/InputSdl.h"
#else
namespace sd::detail {
void handleSdlEvent(const SDL_Event& event);
void beginInputFrame();
}  // namespace sd::detail
#endif

namespace sd {
namespace {
Application* currentApp = nullptr;
// Slack for rounding in summed frame times: 0.9999999 counts as having reached 1.0.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The renderers and all state of one run. The counters the Application itself exposes (presented_,
// simulated_, fps_) are updated from here through the app reference.
struct Application::Impl {
    std::unique_ptr<Renderer> main;     // the window, or the null renderer when headless
    std::unique_ptr<Renderer> surface;  // headless screenshots, made on first use
    bool eventsInit = false;
    bool quit = false;
    bool failed = false;
    double simTime = 0.0;  // simulated seconds since the run started (unscaled)
    // -1 means there is nothing to restore.
    int answerFramesBefore = -1;  // HttpClient's answer frames before this run set its own
    std::vector<ScreenshotRequest> pending;

    // The run in progress (set up by begin(), advanced by windowStep()/headless loop).
    using wall = std::chrono::steady_clock;
    bool headless = false;
    wall::time_point began{};
    double firstFrameMs = -1.0;
    wall::time_point firstFrameAt{};
    double limitSeconds = 0.0;
    long limitFrames = 0;
    // Window loop state, kept here rather than on the stack so that a browser can drive one
    // step per animation frame.
    wall::time_point last{};
    wall::time_point fpsStart{};
    long fpsFrames = 0;
    wall::time_point lastPresent{};  // for the frame-rate readout
    double acc = 0.0;
    bool first = true;

    void drawn(Application& app) {
        ++app.presented_;
        // Negative until the first drawn frame, so the start-up time is measured only once.
        if (firstFrameMs < 0) {
            firstFrameAt = wall::now();
            firstFrameMs = std::chrono::duration<double, std::milli>(firstFrameAt - began).count();
        }
    }
    // A limit of 0 or less is off; with both set, whichever is reached first ends the run.
    bool limitReached(const Application& app) const {
        if (limitFrames > 0 && app.simulated_ >= limitFrames) return true;
        return limitSeconds > 0 && simTime + kTimeEpsilon >= limitSeconds;
    }
    void pollEvents();
    void simulateFrame(Application& app) {
        detail::beginInputFrame();
        // Results of background work (HTTP answers, video events) reach the game here, on
        // the main thread, before the frame that may use them. Answers at fixed frames are
        // queued first (headless).
        HttpClient::beginFrame();
        MainThread::drain();
        SceneManager::frame();
        ++app.simulated_;
        simTime += Time::frameDuration();
    }
    // Looks only at the front, which is enough because begin() sorts the requests by time. A
    // negative time means "after the last frame", and such requests sit at the end of the list.
    bool due(bool lastFrame) const {
        return !pending.empty() &&
               ((pending.front().atSeconds >= 0 &&
                 simTime + kTimeEpsilon >= pending.front().atSeconds) ||
                (lastFrame && pending.front().atSeconds < 0));
    }
    // Callers run this between drawTo() and endFrame(), while the drawn frame can still be read.
    // Requests due at the same moment share one read of the pixels, and a failed one is logged and
    // makes the exit code 1.
    void saveShots(Application& app, Renderer& r, bool lastFrame) {
        Image shot;
        bool have = false;
        while (due(lastFrame)) {
            ScreenshotRequest req = pending.front();
            // Removed before saving, so a request that fails is not tried again on the next frame.
            pending.erase(pending.begin());
            if (!have) have = r.readPixels(shot);
            if (have && shot.savePng(req.path)) {
                app.written_.push_back(req.path);
                Log::write("截图：", req.path.string());
            } else {
                Log::write("截图失败：", req.path.string());
                failed = true;
            }
        }
    }
    static void drawTo(Renderer& r) {
        r.beginFrame(Color::black());
        RenderSystem::drawScene(nullptr, r);
    }
    // The main renderer draws nothing when headless, so the scene is drawn a second time into an
    // offscreen surface, and only on frames where a screenshot is due.
    void headlessShots(Application& app, bool lastFrame) {
        if (!due(lastFrame)) return;
        if (!surface) {
            SdlRendererConfig rc;
            rc.target = SdlRendererConfig::Target::Surface;
            rc.width = Screen::width();
            rc.height = Screen::height();
            surface = createSdlRenderer(rc);
        }
        drawTo(*surface);
        saveShots(app, *surface, lastFrame);
        surface->endFrame();
    }
    /// One pass of the window loop: events, the simulated frames due by the wall clock, one
    /// drawn frame. False once the loop should end.
    bool windowStep(Application& app);
};

void Application::Impl::pollEvents() {
    // Without the event subsystem a headless run goes on, just without events.
    if (headless && !eventsInit) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Input sees every event, including those with no AppEvent counterpart below.
        detail::handleSdlEvent(e);
        AppEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = AppEventType::Quit;
                AppEvents::publish(ev);
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Updated before publishing, so handlers that ask Screen get the new size. The
                    // size comes from the renderer and not from the event.
                    Screen::setSize(main->width(), main->height());
                    ev.type = AppEventType::Resized;
                    ev.width = Screen::width();
                    ev.height = Screen::height();
                    AppEvents::publish(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = AppEventType::FocusLost;
                    AppEvents::publish(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = AppEventType::FocusGained;
                    AppEvents::publish(ev);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                ev.type = AppEventType::WillEnterBackground;
                AppEvents::publish(ev);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ev.type = AppEventType::DidEnterForeground;
                AppEvents::publish(ev);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) {
                    ev.type = AppEventType::KeyDown;
                    ev.key = SDL_GetKeyName(e.key.keysym.sym);
                    AppEvents::publish(ev);
                }
                break;
            default:
                break;
        }
    }
}

bool Application::Impl::windowStep(Application& app) {
    const AppConfig& config = app.config_;
    if (quit || limitReached(app)) return false;
    pollEvents();
    if (quit) return false;
    auto now = wall::now();
    // A long stall adds at most a quarter of a second: after 3 s in a debugger the game resumes
    // with 0.25 s to catch up, not 3 s.
    acc += std::min(0.25, std::chrono::duration<double>(now - last).count());
    last = now;
    const double step = Time::frameDuration();
    int steps = 0;
    if (first) {
        acc = step;  // the first frame runs at once
        first = false;
    }
    // Simulates the whole frames that fit into the accumulated time and keeps the rest for the
    // next pass. With a step of 0.02 and 0.05 accumulated, two frames run and 0.01 stays.
    while (acc + kTimeEpsilon >= step && steps < config.maxCatchUpFrames && !limitReached(app)) {
        simulateFrame(app);
        acc -= step;
        ++steps;
    }
    // Still behind after the allowed catch-up: the whole frames owed are dropped and only the
    // fraction is kept, so 0.07 with a step of 0.02 becomes about 0.01. Otherwise a slow machine
    // would carry its backlog from pass to pass.
    if (steps == config.maxCatchUpFrames && acc >= step) acc = std::fmod(acc, step);
    // Nothing changed since the last drawn frame, so nothing is drawn.
    if (steps == 0) {
        detail::FramePacing::idle();
        return true;
    }
    drawTo(*main);
    // When a limit was just reached this is the last frame, so the requests without a time are
    // served too.
    saveShots(app, *main, limitReached(app));
    main->endFrame();
    drawn(app);
    const auto presented = wall::now();
    // The first presented frame has no predecessor to measure from.
    if (lastPresent != wall::time_point{})
        Time::setPresentedFrameSeconds(std::chrono::duration<double>(presented - lastPresent).count());
    lastPresent = presented;
    ++fpsFrames;
    double span = std::chrono::duration<double>(wall::now() - fpsStart).count();
    // The readout is renewed about once a second, as an average over that span.
    if (span >= 1.0) {
        app.fps_ = fpsFrames / span;
        fpsFrames = 0;
        fpsStart = wall::now();
    }
    const int target = Time::targetFrameRate();
    // Counted from the start of the pass, so its work is part of the interval: at a target of 50,
    // a pass that took 5 ms sleeps about 15 ms. With vsync or a host setting the pace, no sleep is
    // added.
    if (!config.vsync && target > 0 && !detail::FramePacing::pacedByHost()) {
        auto next = now + std::chrono::duration_cast<wall::duration>(
                              std::chrono::duration<double>(1.0 / target));
        std::this_thread::sleep_until(next);
    }
    return true;
}

Application::Application(AppConfig config)
    : config_(std::move(config)), impl_(std::make_unique<Impl>()) {}

Application::~Application() {
    // Still set only when finish() did not run, for example after an exception.
    if (impl_->answerFramesBefore >= 0) HttpClient::setAnswerFrames(impl_->answerFramesBefore);
    // Both renderers go before the event subsystem is shut down.
    impl_->surface.reset();
    impl_->main.reset();
    if (impl_->eventsInit) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (currentApp == this) currentApp = nullptr;
}

Application* Application::current() {
    return currentApp;
}
Renderer* Application::renderer() const {
    return impl_->main.get();
}
void Application::quit() {
    impl_->quit = true;
}

void Application::begin() {
    currentApp = this;
    Impl& m = *impl_;
    SimulatedVideoOverlay::installAsDefault();  // the built-in ads show their panel
    m.began = config_.startedAt ? *config_.startedAt : Impl::wall::now();
    m.headless = config_.mode == AppConfig::Mode::Headless;

    if (!config_.fontPath.empty()) Font::setDefaultFontPath(config_.fontPath, config_.fontFace);
    // A failed event start-up is tolerated here; pollEvents() then does nothing.
    if (m.headless) {
        m.main = createNullRenderer(config_.width, config_.height);
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) m.eventsInit = true;
    } else {
        SdlRendererConfig rc;
        rc.title = config_.title;
        rc.width = config_.width;
        rc.height = config_.height;
        rc.fullscreen = config_.fullscreen;
        rc.vsync = config_.vsync;
        rc.software = config_.softwareRenderer;
        m.main = createSdlRenderer(rc);
    }
    // Read back from the renderer, whose size may differ from the configured one. The raster scale
    // below can depend on this height, so it is set afterwards.
    Screen::setSize(m.main->width(), m.main->height());
    Screen::setFullScreen(config_.fullscreen && !m.headless);
    SpriteLibrary::setRasterScale(config_.rasterScale > 0
                                      ? config_.rasterScale
                                      : SpriteLibrary::rasterScaleForScreen(Screen::height()));

    m.pending = config_.screenshots;
    // Requests with a negative time sort as 1e300, behind all the timed ones; the stable sort
    // keeps the configured order among equal times.
    std::stable_sort(m.pending.begin(), m.pending.end(), [](const auto& a, const auto& b) {
        return (a.atSeconds < 0 ? 1e300 : a.atSeconds) < (b.atSeconds < 0 ? 1e300 : b.atSeconds);
    });

    m.limitSeconds = config_.seconds;
    m.limitFrames = config_.frames;
    // A headless run without limits must still end: after 10 s, or at the last timed screenshot if
    // there is one. Shots at 2 and 5 give 5 s; a single shot at 0 gives one frame, since a limit
    // of 0 would mean no limit.
    if (m.headless && m.limitSeconds <= 0 && m.limitFrames <= 0) {
        m.limitSeconds = 10.0;
        double last = -1;
        for (const auto& r : m.pending) last = std::max(last, r.atSeconds);
        if (last >= 0) m.limitSeconds = std::max(last, static_cast<double>(Time::frameDuration()));
    }

    if (m.headless && config_.headlessHttpAnswerFrames > 0) {
        m.answerFramesBefore = HttpClient::answerFrames();
        HttpClient::setAnswerFrames(config_.headlessHttpAnswerFrames);
    }

    SceneManager::loadNow(config_.scene);
    // The clocks start after the scene has loaded, so loading time is not caught up as simulated
    // frames.
    m.last = m.fpsStart = Impl::wall::now();
}

int Application::finish() {
    Impl& m = *impl_;
    // Reached when the window was closed before a limit: requests for the last frame are still
    // open and get one more drawing. Headless runs have already served theirs in run().
    if (!m.headless && m.due(true)) {
        Impl::drawTo(*m.main);
        m.saveShots(*this, *m.main, true);
        m.main->endFrame();
    }
    // Runs while the scene is still loaded.
    if (config_.afterLastFrame) config_.afterLastFrame();
    // No frame follows: answers still held (and later ones) go to the queue as they come, for
    // whoever drains it after the run (an upload waiting to finish).
    if (m.answerFramesBefore >= 0) HttpClient::setAnswerFrames(m.answerFramesBefore);
    // Marks the setting as restored, so the destructor does not set it again.
    m.answerFramesBefore = -1;
    // What remains was asked for at a time the run never reached, which counts as a failure.
    for (const auto& r : m.pending) {
        Log::write("截图未完成：", r.path.string(), "（运行在 ", m.simTime, " 秒结束）");
        m.failed = true;
    }
    m.pending.clear();
    if (config_.printStats) {
        const double span =
            std::chrono::duration<double>(Impl::wall::now() - m.firstFrameAt).count();
        // Frames are counted as intervals: 61 frames over 1 s are 60 per second. The span starts
        // at the first drawn frame, so start-up does not lower the rate.
        const double rate = presented_ > 1 && span > 0 ? (presented_ - 1) / span : 0.0;
        std::printf("stats: first frame %.1f ms (scene %s)\n", m.firstFrameMs,
                    config_.scene.c_str());
        std::printf("stats: frames simulated %ld, drawn %ld, drawn per second %.1f\n", simulated_,
                    presented_, rate);
        std::printf("stats: peak memory %.1f MB\n", ProcessMemory::peakMegabytes());
        const ProcessMemory::Resident now = ProcessMemory::now();
        constexpr double kMb = 1024.0 * 1024.0;
        std::printf(
            "stats: resident at the end %.1f MB: allocated %.1f, mapped files %.1f, shared "
            "%.1f\n",
            now.totalMb, now.anonymousMb, now.filesMb, now.sharedMb);
        std::printf("stats: pictures: texture pixels in memory %.1f MB, in the renderer %.1f MB; "
                    "sound samples %.1f MB\n",
                    static_cast<double>(Texture::heldPixelBytes()) / kMb,
                    static_cast<double>(m.main->textureBytes()) / kMb,
                    static_cast<double>(AudioClip::heldSampleBytes()) / kMb);
        std::fflush(stdout);
    }
    // Unloaded while the renderers still exist; they are released in the destructor.
    SceneManager::unloadAll();
    return m.failed ? 1 : 0;
}

int Application::run() {
    begin();
    Impl& m = *impl_;
    if (m.headless) {
        // No wall clock is involved, so the run goes as fast as the machine allows. A quit takes
        // effect at the next check, after the current frame has been simulated and drawn.
        while (!m.quit && !m.limitReached(*this)) {
            m.pollEvents();
            m.simulateFrame(*this);
            Impl::drawTo(*m.main);
            m.main->endFrame();
            m.drawn(*this);
            m.headlessShots(*this, false);
        }
        // Takes the requests without a time, from the scene as the last frame left it.
        m.headlessShots(*this, true);
        return finish();
    }
    if (detail::FramePacing::pacedByHost()) {
        // The browser calls one step per animation frame from now on; run() returns at once.
        detail::FramePacing::runHosted([this] {
            if (impl_->windowStep(*this)) return true;
            finish();
            return false;
        });
        return 0;
    }
    while (m.windowStep(*this)) {
    }
    return finish();
}

}  // namespace sd
