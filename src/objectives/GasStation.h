#pragma once
// A gas station's forecourt: a trigger zone on this object. When the bus comes to a stop in
// it (below 5 km/h, or 3.105 mph) while the level is running, the level controller starts
// refuelling. One stop asks once; the bus must move on (or leave and come back) to ask again.
#include "platform/core/Component.h"

namespace bd {

class GasStation : public Component {
public:
    bool busInside = false;      // the bus is in the forecourt zone
    bool fuelRequested = false;  // this stop has already asked for fuel

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<GasStation>& d);

protected:
    void fixedUpdate() override;
};

}  // namespace bd
