/*
 * Allocates one render target on awake and shares it between the camera and the raw image on the
 * same object; if either is absent, nothing is created.
 */
#include "hud/CameraScreen.h"

#include <algorithm>

#include "platform/ui/RawImage.h"

namespace bd {

void CameraScreen::awake() {
    Camera* cam = camera.get();
    RawImage* raw = getComponent<RawImage>();
    if (!cam || !raw) return;
    // Each side is held to 16..2048, so a width of 0 gives 16 and 5000 gives 2048.
    texture = Texture::renderTarget(std::clamp(width, 16, 2048), std::clamp(height, 16, 2048));
    cam->targetTexture = texture;
    raw->texture = texture;
}

void CameraScreen::describe(Describe<CameraScreen>& d) {
    d.field("camera", &CameraScreen::camera)
        .field("width", &CameraScreen::width)
        .field("height", &CameraScreen::height);
}

}  // namespace bd
