/*
 * Keeps a traffic car's motion state and turns it into lamp switches. The traffic hands in speed,
 * braking and indicator through setMotion, and fixedUpdate reads them and writes the lamps through
 * driveLamp, which skips a lamp whose state has not changed. awake has to come first, since it
 * finds the lamp renderers and gives them their own materials. A hit by the bus freezes the motion
 * state until resetForSpawn clears it.
 */
#include "platform/traffic/TrafficCar.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/TrafficLightMarks.h"

namespace bd {

namespace {
// In the order of TrafficCar::Lamp.
constexpr std::string_view kLampChildren[] = {"HeadLights", "BrakeLights", "IndicatorLeft",
                                              "IndicatorRight", "Beacons"};
}  // namespace

void TrafficCar::describe(Describe<TrafficCar>& d) {
    d.field("topSpeed", &TrafficCar::topSpeed)
        .field("acceleration", &TrafficCar::acceleration)
        .field("braking", &TrafficCar::braking)
        .field("indicatorPeriod", &TrafficCar::indicatorPeriod);
}

bool TrafficCar::isBus(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (o->tag == "Bus") return true;
    }
    return false;
}

void TrafficCar::awake() {
    if (auto* box = getComponent<BoxCollider>()) {
        const Vec3 s = box->size * gameObject().lossyScale();
        width_ = s.x;
        length_ = s.z;
    }
    // Each car its own lamp materials: the template's are shared by every car made from it.
    for (int i = 0; i < LampCount; ++i) {
        GameObject* child = gameObject().find(kLampChildren[i]);
        auto* mr = child ? child->getComponent<MeshRenderer>() : nullptr;
        lamps_[i] = mr;
        if (!mr) continue;
        std::map<const Material*, std::shared_ptr<Material>> copies;
        auto copy = [&copies](std::shared_ptr<Material>& m) {
            if (!m) return;
            // Keyed by the source material, so one used by both the renderer and its parts is
            // copied once and stays shared within this lamp.
            auto& c = copies[m.get()];
            if (!c) c = std::make_shared<Material>(*m);
            m = c;
        };
        copy(mr->material);
        for (ModelPart& p : mr->parts) copy(p.material);
    }
}

// Searches by child name on each call. The first part that has a material comes before the
// renderer's own material.
Material* TrafficCar::lamp(std::string_view child) const {
    GameObject* o = gameObject().find(child);
    auto* mr = o ? o->getComponent<MeshRenderer>() : nullptr;
    if (!mr) return nullptr;
    for (const ModelPart& p : mr->parts) {
        if (p.material) return p.material.get();
    }
    return mr->material.get();
}

MeshRenderer* TrafficCar::lampRenderer(Lamp lamp) const {
    return lamps_[lamp].get();
}

void TrafficCar::setLamp(Lamp lamp, bool on) {
    MeshRenderer* mr = lampRenderer(lamp);
    if (!mr) return;
    if (mr->material) mr->material->emission = on;
    for (ModelPart& p : mr->parts) {
        if (p.material) p.material->emission = on;
    }
}

void TrafficCar::driveLamp(Lamp lamp, bool on, int& last) {
    if (last == int(on)) return;
    last = int(on);
    setLamp(lamp, on);
}

void TrafficCar::setMotion(float speed, bool braking, int indicator) {
    if (hit_) {
        speed_ = 0;
        braking_ = true;
        return;
    }
    // A change of side restarts the clock, so the new indicator begins with its lit half instead
    // of somewhere in mid-blink.
    if (indicator != indicator_) blinkClock_ = 0;
    speed_ = speed < 0 ? 0 : speed;
    braking_ = braking;
    indicator_ = indicator;
}

void TrafficCar::resetForSpawn() {
    hit_ = false;
    speed_ = 0;
    braking_ = true;
    indicator_ = 0;
    blinkClock_ = 0;
    // -1 equals neither off nor on, so the next driveLamp call for a lamp writes its state
    // whatever it showed before.
    headLast_ = brakeLast_ = leftLast_ = rightLast_ = beaconLast_ = -1;
}

void TrafficCar::markHit() {
    hit_ = true;
    speed_ = 0;
    braking_ = true;
    indicator_ = 0;
}

void TrafficCar::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject && isBus(*collision.gameObject)) markHit();
}

// The flash counter lives in the marks. With an interval of 0.5 s the lamps light once it passes
// 0.5 and go out when it reaches 1.0, where it restarts at 0. A car without a beacon renderer
// flashes its head lamps instead.
void TrafficCar::driveBeacons(TrafficLightMarks* marks, float dt) {
    const Lamp beacons = lampRenderer(Beacon) ? Beacon : Head;
    if (marks && marks->flashMark()) {
        flashing_ = true;
        const float counter = marks->flashCounter() + dt;
        const float interval = marks->flashInterval();
        marks->setFlashCounter(counter);
        if (counter >= 2 * interval) {
            setLamp(beacons, false);
            marks->setFlashCounter(0);
        } else if (counter > interval) {
            setLamp(beacons, true);
        }
        return;
    }
    if (flashing_) {
        // The flashing is over: the lamps it used go back to their usual state.
        flashing_ = false;
        // Flashing goes through setLamp, which leaves the remembered states untouched; forgetting
        // them forces a fresh write.
        beaconLast_ = headLast_ = -1;
    }
    if (lampRenderer(Beacon)) driveLamp(Beacon, false, beaconLast_);
}

void TrafficCar::fixedUpdate() {
    const float dt = float(world().time().fixedDeltaTime);
    // The search happens once and a null result is kept too, so marks added after the first step
    // are not picked up.
    if (!marksLooked_) {
        marks_ = getComponent<TrafficLightMarks>();
        marksLooked_ = true;
    }
    TrafficLightMarks* marks = marks_.get();
    // This must come before the head lamps are driven, because it updates flashing_; head lamps
    // used as beacons would otherwise be switched by both.
    driveBeacons(marks, dt);
    const bool headsFlash = flashing_ && !lampRenderer(Beacon);
    if (!headsFlash) driveLamp(Head, true, headLast_);
    driveLamp(Brake, braking_ || speed_ < 0.3f, brakeLast_);
    blinkClock_ += dt;
    // A period of 0.05 s or less falls back to 0.8 s, which also keeps a zero out of fmod. At 0.8
    // s the lamp is lit for the first 0.4 s of each blink.
    const float period = indicatorPeriod > 0.05f ? indicatorPeriod : 0.8f;
    const bool blinkOn = std::fmod(blinkClock_, period) < period / 2;
    driveLamp(Left, indicator_ < 0 && blinkOn, leftLast_);
    driveLamp(Right, indicator_ > 0 && blinkOn, rightLast_);
}

}  // namespace bd
