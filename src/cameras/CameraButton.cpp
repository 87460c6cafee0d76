/*
 * Connects the Button on the same object to the chase camera's view switch; without a Button,
 * awake does nothing.
 */
#include "cameras/CameraButton.h"

#include "cameras/DriftCamera.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace bd {

void CameraButton::awake() {
    if (auto* button = gameObject().getComponent<Button>()) {
        Ref<CameraButton> self = this;
        // The listener holds a Ref, so a click after this component is gone is ignored.
        button->onClick.addListener([self] {
            if (self) self->OnCameraButtonClicked();
        });
    }
}

void CameraButton::OnCameraButtonClicked() {
    DriftCamera* chase = nullptr;
    if (Camera* cam = Camera::main()) chase = cam->gameObject().getComponent<DriftCamera>();
    // Falls back to any DriftCamera in the world when the main camera is missing or has none.
    if (!chase) chase = world().findObjectOfType<DriftCamera>();
    if (chase) chase->switchCamera();
}

void CameraButton::describe(Describe<CameraButton>& d) {
    d.op("OnCameraButtonClicked", &CameraButton::OnCameraButtonClicked);
}

}  // namespace bd
