/*
 * Ties each physics component class to the string that names it in scene data, so changing a
 * string here means that scene data using the old one no longer finds its component.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace bd {

void registerPhysicsTypes() {
    Registry::add<Rigidbody>("Rigidbody");
    Registry::add<BoxCollider>("BoxCollider");
    Registry::add<SphereCollider>("SphereCollider");
    Registry::add<CapsuleCollider>("CapsuleCollider");
    Registry::add<MeshCollider>("MeshCollider");
    Registry::add<WheelCollider>("WheelCollider");
}

}  // namespace bd
