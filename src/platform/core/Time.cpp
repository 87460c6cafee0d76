/*
 * Answers static time queries from the clock of the current world, so making another world current
 * changes the results. While that world is inside a fixed step, the time and delta getters switch
 * to the fixed values, which lets the same component code run in either kind of update.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace bd {

namespace {
TimeState& state() {
    return World::current().time();
}
}  // namespace

float Time::time() {
    const TimeState& t = state();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeDouble() {
    const TimeState& t = state();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() {
    const TimeState& t = state();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(state().fixedDeltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state().unscaledDeltaTime);
}
float Time::timeSinceLevelLoad() {
    const TimeState& t = state();
    // Subtracts in double and narrows last, so small differences survive late in a long run.
    return static_cast<float>((t.inFixedStep ? t.fixedTime : t.time) - t.sceneLoadTime);
}
float Time::timeScale() {
    return static_cast<float>(state().timeScale);
}
void Time::setTimeScale(float scale) {
    state().timeScale = scale < 0 ? 0 : scale;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}

}  // namespace bd
