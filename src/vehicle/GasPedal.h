#pragma once
// The gas pedal: press and hold makes the pedal value rise at `acceleration` per second,
// release makes it fall at 0.8 per second; the value is the shared gas every frame, in
// every game state. The on-screen pedal, the W and Up keys and a gamepad's right trigger
// all hold it.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class GasPedal : public Component {
public:
    bool accel = false;                        // the on-screen pedal is held
    float accelAmount = 0;                     // 0...1
    float acceleration = 1;                    // rise per second
    std::vector<std::string> keys{"W", "Up"};  // keys that hold the pedal too
    std::string padTrigger = "righttrigger";   // gamepad axis that holds it (past half)

    void OnGasPedalPressed() { accel = true; }
    void OnGasPedalReleased() { accel = false; }
    // Held by the pedal, a key or the trigger.
    bool isHeld() const;

    static void describe(Describe<GasPedal>& d);

protected:
    void update() override;
};

// Whether any of `keys` is held (while no window of the level takes the keys), or the trigger
// of the first gamepad is pressed past half.
bool pedalInputHeld(const std::vector<std::string>& keys, const std::string& padTrigger);

}  // namespace bd
