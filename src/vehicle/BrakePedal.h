#pragma once
// The brake pedal: press and hold makes the pedal value rise at 1 per second, release makes
// it fall at 2 per second; the value is the shared brake every frame, in every game state.
// The on-screen pedal, the S and Down keys and a gamepad's left trigger all hold it.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class BrakePedal : public Component {
public:
    bool brake = false;     // the on-screen pedal is held
    float brakeAmount = 0;  // 0...1
    std::vector<std::string> keys{"S", "Down"};
    std::string padTrigger = "lefttrigger";

    void OnBrakePedalPressed() { brake = true; }
    void OnBrakePedalReleased() { brake = false; }
    bool isHeld() const;

    static void describe(Describe<BrakePedal>& d);

protected:
    void update() override;
};

}  // namespace bd
