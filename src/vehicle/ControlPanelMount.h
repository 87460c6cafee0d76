#pragma once
// Puts a set of driving controls into the level canvas's own panels. Each child of this
// object is named after a panel of the canvas ("AccelerationControlPanel",
// "SteeringControlPanel"); when it is created, the controls under such a child move into the
// canvas's panel of that name, keeping their layout, so the game finds them at
// "Canvas/SteeringControlPanel/SteeringWheel" and the like. A child without a matching panel
// stays where it is (the controls then work in place).
#include "platform/core/Component.h"

namespace bd {

class ControlPanelMount : public Component {
public:
    // Moves the controls now; returns how many it moved.
    int mount();

    static void describe(Describe<ControlPanelMount>& d);

protected:
    void awake() override;
};

}  // namespace bd
