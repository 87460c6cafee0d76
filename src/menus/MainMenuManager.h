#pragma once
// The title screen: one way on, to the vehicle showroom.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class MainMenuManager : public Component {
public:
    Ref<GameObject> loadingImage;  // shown while the next scene loads

    void loadVehicleMenu();

    static void describe(Describe<MainMenuManager>& d);

protected:
    void start() override;
};

}  // namespace bd
