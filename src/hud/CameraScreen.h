#pragma once
// Shows what a camera sees on this object's raw image: the camera draws into a texture of
// the given size instead of the screen (the dashboard's map and rear mirror).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Texture.h"
#include "platform/render/Camera.h"

namespace bd {

class CameraScreen : public Component {
public:
    Ref<Camera> camera;
    int width = 256;
    int height = 256;
    std::shared_ptr<Texture> texture;

    static void describe(Describe<CameraScreen>& d);

protected:
    void awake() override;
};

}  // namespace bd
