#pragma once
// The frame clock: a small pure object. Given the real time that passed, it returns the game's
// frame time and how many fixed steps to run so the physics stays caught up. A slow frame
// never spirals: the frame time is capped and at most `maxStepsPerFrame` steps run; time the
// steps cannot cover is dropped.

namespace bd {

class FrameClock {
public:
    struct Tick {
        double deltaTime = 0;  // scaled game time this frame
        int fixedSteps = 0;
    };

    double fixedStep = 0.02;
    int maxStepsPerFrame = 8;
    double maxDeltaTime = 1.0 / 3.0;

    Tick advance(double realElapsed, double timeScale);
    double accumulated() const { return accumulator_; }  // game time not yet stepped
    void reset() { accumulator_ = 0; }

private:
    double accumulator_ = 0;
};

}  // namespace bd
