/*
 * Lights one lamp and darkens the other two by switching material emission. The copies made in
 * awake have to exist before show writes to them, and show does nothing when asked for the colour
 * already shown.
 */
#include "platform/traffic/TrafficLightPost.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace bd {

namespace {
constexpr const char* kLamps[] = {"Green", "Amber", "Red"};  // in LightColour order

MeshRenderer* lampOf(GameObject& post, int colour) {
    GameObject* o = post.find(kLamps[colour]);
    // Null for a missing lamp, which both callers pass over.
    return o ? o->getComponent<MeshRenderer>() : nullptr;
}
}  // namespace

void TrafficLightPost::awake() {
    for (int c = 0; c < 3; ++c) {
        if (MeshRenderer* mr = lampOf(gameObject(), c)) {
            if (mr->material) mr->material = std::make_shared<Material>(*mr->material);
        }
    }
}

void TrafficLightPost::show(LightColour colour) {
    if (shown_ == int(colour)) return;
    shown_ = int(colour);
    for (int c = 0; c < 3; ++c) {
        if (MeshRenderer* mr = lampOf(gameObject(), c)) {
            if (mr->material) mr->material->emission = c == shown_;
        }
    }
}

}  // namespace bd
