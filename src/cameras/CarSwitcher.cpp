/*
 * Cycles through a list of vehicles and puts the current one back at a spawn point, driven by key
 * releases or by the operations exposed to scene data. Both actions share m_VehicleId, which is
 * clamped to the list before use. Switching also hands the new vehicle's camera points to the
 * DriftCamera that start finds on the same object; without that camera the vehicles still switch.
 */
#include "cameras/CarSwitcher.h"

#include <algorithm>

#include "cameras/DriftCamera.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace bd {

void CarSwitcher::start() {
    m_DriftCamera = gameObject().getComponent<DriftCamera>();
}

void CarSwitcher::update() {
    if (Input::getKeyUp("K")) switchVehicle();
    if (Input::getKeyUp("R")) resetVehicle();
}

void CarSwitcher::switchVehicle() {
    if (vehicles.empty()) return;
    // The index can come from scene data, so it is brought into range first: with 3 vehicles a
    // stored 7 becomes 2, and the step below then wraps to 0.
    m_VehicleId = std::clamp(m_VehicleId, 0, int(vehicles.size()) - 1);
    if (vehicles[m_VehicleId]) vehicles[m_VehicleId]->setActive(false);
    m_VehicleId = (m_VehicleId + 1) % int(vehicles.size());
    GameObject* vehicle = vehicles[m_VehicleId].get();
    // An empty slot leaves no vehicle switched on, but the index has already moved, so the next
    // press carries on past it.
    if (!vehicle) return;
    vehicle->setActive(true);
    GameObject* rig = vehicle->find("CamRig");
    if (m_DriftCamera && rig) {
        m_DriftCamera->lookAtTarget = rig->find("CamLookAtTarget");
        m_DriftCamera->positionTarget = rig->find("CamPosition");
        m_DriftCamera->sideView = rig->find("CamSidePosition");
    }
}

void CarSwitcher::resetVehicle() {
    if (vehicles.empty() || !spawnPoints || spawnPoints->childCount() == 0) return;
    m_VehicleId = std::clamp(m_VehicleId, 0, int(vehicles.size()) - 1);
    GameObject* vehicle = vehicles[m_VehicleId].get();
    if (!vehicle) return;
    vehicle->setRotation(identityQuat());

    GameObject* closest = spawnPoints->child(0);
    for (std::size_t i = 1; i < spawnPoints->childCount(); ++i) {
        GameObject* p = spawnPoints->child(i);
        // The strict comparison keeps the earlier child when two points are equally near.
        if (distance(p->position(), vehicle->position()) <
            distance(closest->position(), vehicle->position())) {
            closest = p;
        }
    }
    vehicle->setRotation(closest->rotation());

    Vec3 half{0.5f, 0.5f, 0.5f};
    if (auto* r = vehicle->getComponentInChildren<MeshRenderer>()) half = r->bounds().extents;
    float radius = 0;
    if (auto* w = vehicle->getComponentInChildren<WheelCollider>()) radius = w->radius;
    // Everything but the "Car" layer, so the cast does not stop on a vehicle standing at the spawn
    // point.
    std::uint32_t mask = ~Layers::mask({"Car"});
    RaycastHit hit;
    if (Physics::boxCast(closest->position(), half, -vec3::up, hit, vehicle->rotation(),
                         Physics::kInfinity, mask)) {
        // The box travels hit.distance before it touches, and the vehicle stops one wheel radius
        // short of that: from height 5 with distance 4 and radius 0.4 it is placed at 1.4.
        vehicle->setPosition(closest->position() - vec3::up * (hit.distance - radius));
    } else {
        vehicle->setPosition(closest->position());
        Log::info("Failed to locate the ground below the spawn point " + closest->name);
    }
    // The old motion is cleared, or the vehicle would leave the spawn point at the speed it had
    // before.
    if (auto* body = vehicle->getComponent<Rigidbody>()) {
        body->setVelocity(vec3::zero);
        body->setAngularVelocity(vec3::zero);
    }
}

void CarSwitcher::describe(Describe<CarSwitcher>& d) {
    d.field("vehicles", &CarSwitcher::vehicles)
        .field("spawnPoints", &CarSwitcher::spawnPoints)
        .field("m_VehicleId", &CarSwitcher::m_VehicleId)
        .op("switchVehicle", &CarSwitcher::switchVehicle)
        .op("resetVehicle", &CarSwitcher::resetVehicle);
}

}  // namespace bd
