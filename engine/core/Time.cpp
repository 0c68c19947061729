/*
 * Keeps the simulated clock in one static state. beginFrame moves it on by the configured frame
 * duration, never by measured time, and the getters read what it left there. The fixed-step calls
 * add no time; they only switch what deltaTime reports, so each begin needs its end.
 */
#include "engine/core/Time.h"

namespace sd {
namespace {

struct TimeState {
    // Totals are summed as doubles, since small frame steps would lose precision in a large float.
    double time = 0.0;
    double unscaledTime = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float frameDuration = 1.0f / 60.0f;
    float fixedDelta = 0.02f;
    float timeScale = 1.0f;
    long frames = 0;
    int targetFrameRate = -1;
    double presented = 0.0;
    bool inFixed = false;
};

TimeState& st() {
    static TimeState s;
    return s;
}

}  // namespace

// At a time scale of 0.5, a 0.02 step reports 0.01.
float Time::deltaTime() { return st().inFixed ? st().fixedDelta * st().timeScale : st().delta; }
float Time::unscaledDeltaTime() { return st().unscaledDelta; }
float Time::fixedDeltaTime() { return st().fixedDelta; }
float Time::time() { return static_cast<float>(st().time); }
double Time::timeAsDouble() { return st().time; }
double Time::unscaledTimeAsDouble() { return st().unscaledTime; }
long Time::frameCount() { return st().frames; }
float Time::timeScale() { return st().timeScale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) { st().timeScale = scale < 0 ? 0 : scale; }
float Time::frameDuration() { return st().frameDuration; }
void Time::setFrameDuration(float seconds) {
    if (seconds > 0) st().frameDuration = seconds;
}
void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0) st().fixedDelta = seconds;
}
int Time::targetFrameRate() { return st().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { st().targetFrameRate = fps; }
double Time::presentedFrameSeconds() { return st().presented; }
void Time::setPresentedFrameSeconds(double seconds) { st().presented = seconds > 0 ? seconds : 0.0; }

void Time::reset() { st() = TimeState{}; }

void Time::beginFrame() {
    auto& s = st();
    ++s.frames;
    s.unscaledDelta = s.frameDuration;
    // Later changes to the scale or duration reach delta only at the next beginFrame. Time already
    // includes this frame's delta when the frame's code runs.
    s.delta = s.frameDuration * s.timeScale;
    s.time += s.delta;
    s.unscaledTime += s.unscaledDelta;
}

void Time::beginFixedStep() { st().inFixed = true; }
void Time::endFixedStep() { st().inFixed = false; }

}  // namespace sd
