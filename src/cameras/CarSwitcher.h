#pragma once
// A development tool on the camera: K switches to the next of several vehicles (the chase
// camera follows it), R puts the current vehicle back on its wheels at the nearest spawn
// point, dropped onto the ground found below that point.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class DriftCamera;

class CarSwitcher : public Component {
public:
    std::vector<Ref<GameObject>> vehicles;
    Ref<GameObject> spawnPoints;  // its children are the spawn points
    Ref<DriftCamera> m_DriftCamera;
    int m_VehicleId = 0;

    void switchVehicle();
    void resetVehicle();

    static void describe(Describe<CarSwitcher>& d);

protected:
    void start() override;
    void update() override;
};

}  // namespace bd
