#pragma once
// Simulated time. The simulation advances in fixed frames (1/60 s by default) and physics in
// fixed steps (0.02 s), both driven from simulated time, so a run is deterministic for a seed
// and an input log. Nothing in gameplay reads the wall clock.
namespace sd {

class Time {
public:
    /// Seconds of the current frame (scaled); inside fixedUpdate, the physics step.
    static float deltaTime();
    /// Seconds of the current frame, not scaled.
    static float unscaledDeltaTime();
    /// Seconds per physics step (0.02 by default).
    static float fixedDeltaTime();
    /// Scaled seconds since start, at the beginning of this frame.
    static float time();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    /// Frames run so far (the first frame is 1).
    static long frameCount();
    static float timeScale();
    static void setTimeScale(float scale);

    /// Seconds one simulated frame lasts (1/60 by default).
    static float frameDuration();
    static void setFrameDuration(float seconds);
    static void setFixedDeltaTime(float seconds);

    /// The frame rate the window loop aims at when it presents frames; -1 = not set.
    /// The simulation itself always advances by frameDuration().
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// Wall-clock seconds between the last two frames the window presented; 0 when nothing
    /// is presented (headless). Diagnostics only (a frame-rate readout): gameplay never reads it.
    static double presentedFrameSeconds();
    static void setPresentedFrameSeconds(double seconds);

    /// Back to time zero and the defaults (a new process, or a test).
    static void reset();

private:
    friend class Scene;
    friend class SceneManager;
    static void beginFrame();
    static void beginFixedStep();
    static void endFixedStep();
};

}  // namespace sd
