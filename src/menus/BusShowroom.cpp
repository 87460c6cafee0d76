/*
 * Keeps one bus at a time visible on a turning turntable. Each frame update() asks busToShow() for
 * the wanted index and calls showBus() when it differs from the one shown. showBus() has
 * makeStill() build a bus the first time it is needed, then keeps it in made_ and only switches it
 * on and off. start() must come first, as it creates the inactive holder and sizes made_.
 */
#include "menus/BusShowroom.h"

#include <algorithm>
#include <limits>

#include "menus/BusButton.h"
#include "menus/MenuNavigator.h"
#include "menus/VehicleMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "vehicle/WheelDrive.h"

namespace bd {

void BusShowroom::start() {
    holder_ = world().createObject("ShowroomStore", &gameObject());
    holder_->setActive(false);
    // made_ runs parallel to buses: showBus() checks an index against buses and then uses it on
    // made_, so the two need the same length.
    made_.assign(buses.size(), Ref<GameObject>());
    showBus(busToShow());
}

void BusShowroom::update() {
    if (turntable) turntable->rotate(vec3::up, turnSpeed * float(Time::deltaTime()));
    int wanted = busToShow();
    if (wanted != shownBus) showBus(wanted);
}

int BusShowroom::busToShow() const {
    int saved = SaveStore::instance().getInt("SelectedVehicle", 0);
    VehicleMenuManager* menu = VehicleMenuManager::ins;
    if (!menu) return saved;
    Button* focused = MenuNavigator::current ? MenuNavigator::current->focused() : nullptr;
    int marked = -1;
    // The first button in list order that is hovered or focused wins at once. A mark is only
    // remembered, because a later button may still be pointed at.
    for (const Ref<BusButton>& ref : menu->busButtons) {
        BusButton* bb = ref.get();
        if (!bb) continue;
        Button* b = bb->getComponent<Button>();
        if (b && (b->isHovered() || b == focused)) return bb->busIndex;
        GameObject* mark = bb->gameObject().find("SelectedImage");
        if (mark && mark->activeSelf()) marked = bb->busIndex;
    }
    return marked >= 0 ? marked : saved;
}

void BusShowroom::showBus(int index) {
    // An index out of range falls back to bus 0, so 7 with five templates shows the first; with no
    // templates it becomes -1 and nothing is shown.
    if (index < 0 || index >= int(buses.size())) index = buses.empty() ? -1 : 0;
    shownBus = index;
    for (int i = 0; i < int(made_.size()); ++i) {
        if (made_[std::size_t(i)] && i != index) made_[std::size_t(i)]->setActive(false);
    }
    if (index < 0) return;
    GameObject* bus = made_[std::size_t(index)].get();
    if (!bus) bus = makeStill(index);
    if (bus) bus->setActive(true);
}

GameObject* BusShowroom::makeStill(int index) {
    if (!holder_ || !buses[std::size_t(index)]) return nullptr;
    // Built under an inactive parent, so nothing of the bus runs before it is made still.
    GameObject* bus = world().instantiate(buses[std::size_t(index)], holder_.get());
    if (!bus) return nullptr;

    // The wheels' models, placed where the springs hold them with the bus at rest.
    float lowest = std::numeric_limits<float>::max();
    std::vector<Template> wheelShapes;
    if (WheelDrive* drive = bus->getComponent<WheelDrive>()) wheelShapes = drive->wheelShapes;
    std::vector<WheelCollider*> wheels = bus->getComponentsInChildren<WheelCollider>(true);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        // How far the wheel hangs below its centre: a distance of 0.3 with a target position of
        // 0.5 gives 0.15. The clamps keep the hang between zero and the full distance.
        float hang = std::max(w->suspensionDistance, 0.0f) *
                     std::clamp(1.0f - w->suspensionSpring.targetPosition, 0.0f, 1.0f);
        Vec3 hub = w->center + Vec3(0, -hang, 0);
        if (i < wheelShapes.size() && wheelShapes[i]) {
            if (GameObject* shape = world().instantiate(wheelShapes[i], &w->gameObject())) {
                shape->setLocalPosition(hub);
            }
        }
        // Wheels may sit at different depths under the bus, so each hub is converted to the bus's
        // own space before the lowest tyre bottom is taken.
        Vec3 inBus = bus->inverseTransformPoint(w->gameObject().transformPoint(hub));
        lowest = std::min(lowest, inBus.y - w->radius);
    }
    // Without wheels the starting maximum would remain and throw the bus far out of place; 0 puts
    // its origin on the turntable's top.
    if (wheels.empty()) lowest = 0;

    // Only the models stay on.
    std::vector<GameObject*> todo{bus};
    // The walk takes in the wheel models added above. It has to finish before the bus leaves the
    // inactive holder, or its other components could start running.
    while (!todo.empty()) {
        GameObject* obj = todo.back();
        todo.pop_back();
        for (const auto& c : obj->components()) {
            if (!dynamic_cast<MeshRenderer*>(c.get())) c->setEnabled(false);
        }
        for (GameObject* child : obj->children()) todo.push_back(child);
    }

    bus->tag = "Untagged";  // a showroom bus is no level's bus
    // Switched off itself before it leaves the holder, so it does not appear half placed;
    // showBus() switches it on.
    bus->setActive(false);
    bus->setParent(turntable ? turntable.get() : &gameObject(), false);
    // Lifts the tyres onto the top: with the top at 0.2 and the lowest point at -0.5 the bus sits
    // at 0.7, and 0.7 - 0.5 is 0.2 again.
    bus->setLocalPosition(Vec3(0, turntableTop - lowest, 0));
    bus->setLocalRotation(Quat(1, 0, 0, 0));
    made_[std::size_t(index)] = bus;
    return bus;
}

void BusShowroom::describe(Describe<BusShowroom>& d) {
    d.field("buses", &BusShowroom::buses)
        .field("turntable", &BusShowroom::turntable)
        .field("turntableTop", &BusShowroom::turntableTop)
        .field("turnSpeed", &BusShowroom::turnSpeed)
        .field("shownBus", &BusShowroom::shownBus)
        .op("showBus", &BusShowroom::showBus);
}

}  // namespace bd
