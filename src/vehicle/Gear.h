#pragma once
// The gear button: flips between forward and reverse, shows the matching sign
// ("GearForward" or "GearReverse" under the button), plays the shift sound and writes the
// shared gear. The level starts in forward gear, with the forward shift sound.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class Gear : public Component {
public:
    int gear = 1;             // +1 forward, -1 reverse
    Ref<GameObject> gearBox;  // "Canvas/AccelerationControlPanel/GearButton"

    void toggleGear();

    static void describe(Describe<Gear>& d);

protected:
    void start() override;
};

}  // namespace bd
