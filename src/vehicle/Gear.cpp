/*
 * Keeps the gear, its two signs and the shared driver input in step through a single toggle. A
 * missing button, sign, sound manager or input manager is skipped, and the gear still changes.
 */
#include "vehicle/Gear.h"

#include "platform/core/World.h"
#include "sound/SoundManager.h"
#include "vehicle/InputManager.h"

namespace bd {

namespace {

void show(const Ref<GameObject>& box, const char* child, bool on) {
    if (!box) return;
    if (GameObject* o = box->find(child)) o->setActive(on);
}

}  // namespace

void Gear::start() {
    // Starting from reverse makes the toggle below land in forward, so signs, sound and shared
    // gear are set by the usual path. The button is looked up first because the toggle needs it.
    gear = -1;
    gearBox = world().find("Canvas/AccelerationControlPanel/GearButton");
    toggleGear();
}

void Gear::toggleGear() {
    SoundManager* sound = SoundManager::ins;
    if (gear == 1) {
        show(gearBox, "GearForward", false);
        show(gearBox, "GearReverse", true);
        gear = -1;
        if (sound) sound->playSound(sound->reverseGearShiftSound);
    } else {
        show(gearBox, "GearForward", true);
        show(gearBox, "GearReverse", false);
        gear = 1;
        if (sound) sound->playSound(sound->forwardGearShiftSound);
    }
    if (InputManager::ins) InputManager::ins->gear = gear;
}

void Gear::describe(Describe<Gear>& d) {
    d.field("gear", &Gear::gear)
        .field("gearBox", &Gear::gearBox)
        .op("toggleGear", &Gear::toggleGear);
}

}  // namespace bd
