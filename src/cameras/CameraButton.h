#pragma once
// The level's camera button: a click (or its key) shows the next view of the chase camera on
// the main camera.
#include "platform/core/Component.h"

namespace bd {

class CameraButton : public Component {
public:
    void OnCameraButtonClicked();

    static void describe(Describe<CameraButton>& d);

protected:
    void awake() override;
};

}  // namespace bd
