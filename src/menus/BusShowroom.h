#pragma once
// A bus on a slowly turning turntable, as in a showroom. The buses are made from the same
// templates the levels drive, but stand still: only their models are kept switched on (no
// body, wheels, engine sound, dust or camera points), and their wheels are placed where the
// suspension holds them at rest. On the vehicle screen it shows the bus the player points at
// or has focused with the keyboard, else the one marked as selected; elsewhere it shows the
// saved "SelectedVehicle".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace bd {

class BusShowroom : public Component {
public:
    std::vector<Template> buses;  // bus templates, in bus index order
    Ref<GameObject> turntable;    // the buses stand on its top and turn with it
    float turntableTop = 0.2f;    // height of the turntable's top above its own origin
    float turnSpeed = 12;         // degrees per second
    int shownBus = -1;            // the bus on the turntable; -1 none yet

    void showBus(int index);
    int busToShow() const;  // what the screen asks to show now

    static void describe(Describe<BusShowroom>& d);

protected:
    void start() override;
    void update() override;

private:
    GameObject* makeStill(int index);

    std::vector<Ref<GameObject>> made_;  // one still bus per template, made when first shown
    Ref<GameObject> holder_;             // inactive parent the buses are made under
};

}  // namespace bd
