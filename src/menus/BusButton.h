#pragma once
// One bus of the vehicle screen: its price while it is not owned, a "selected" mark on the
// owned bus that is chosen. Clicks go to the screen's manager.
#include "platform/core/Component.h"

namespace bd {

class BusButton : public Component {
public:
    int busIndex = 0;                 // 0 is the first, always-owned bus
    int price = 0;                    // in coins
    bool isVehiclePurchased = false;  // the bus was owned when the button was created

    void init();

    static void describe(Describe<BusButton>& d);

protected:
    void awake() override;
    void start() override;

private:
    bool initialized_ = false;
};

}  // namespace bd
