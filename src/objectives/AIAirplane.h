#pragma once
// An airplane in flight: flies straight along its forward direction at `speed` and, three
// minutes after it set off, leaves the sky (its controller forgets it and it is removed).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AirplaneController;

class AIAirplane : public Component {
public:
    Ref<AirplaneController> airplaneController;  // the controller that sent it
    float life = 0;                              // game time at which it is removed
    float speed = 20;                            // metres per second

    static constexpr float kFlightTime = 180;  // seconds from its start to its removal

    static void describe(Describe<AIAirplane>& d);

protected:
    void start() override;
    void fixedUpdate() override;
};

}  // namespace bd
