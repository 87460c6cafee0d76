/*
 * Moves the object that owns the rigidbody, not the collider that touched, so a body made of
 * several colliders moves as a whole; colliders without a body are ignored.
 */
#include "vehicle/JTeleport.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bd {

void JTeleport::onTriggerEnter(Collider& other) {
    GameObject* to = dest.get();
    Rigidbody* body = other.attachedRigidbody();
    if (!to || !body) return;
    GameObject& moved = body->gameObject();
    Vec3 p = moved.position();
    Vec3 d = to->position();
    moved.setPosition({d.x, p.y + 0.1f, d.z});
}

void JTeleport::describe(Describe<JTeleport>& d) {
    d.field("dest", &JTeleport::dest);
}

}  // namespace bd
