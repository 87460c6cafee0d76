#pragma once
// The game clock as components read it. Inside a fixed step, `time` is the fixed-step time and
// `deltaTime` is the fixed step, as a physics step expects.
#include <cstdint>

namespace bd {

struct TimeState {
    double time = 0;       // game time since the world started (scaled)
    double fixedTime = 0;  // time of the last fixed step
    double unscaledTime = 0;
    double deltaTime = 0;  // this frame's game time
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double sceneLoadTime = 0;  // game time at which the current scene was loaded
    double timeScale = 1;
    int targetFrameRate = -1;  // -1: as fast as the display allows
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static float unscaledDeltaTime();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float scale);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static std::uint64_t frameCount();
    static double timeDouble();  // for schedules that must not lose precision
};

}  // namespace bd
