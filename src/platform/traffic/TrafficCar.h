#pragma once
// A car of the city's traffic. The traffic system moves it along its lanes as a kinematic body
// with a box collider that the bus can hit; the car drives its own lamps from the way it moves:
// head lamps while it is out on the road, brake lamps while it slows down or stands, the
// indicator of the side it is about to turn to, and the beacons from the marks of a
// `TrafficLightMarks` component on the car (an emergency vehicle's flashing lights).
//
// A car template has at its root a kinematic Rigidbody, a BoxCollider and this component, and
// children by name: "Body" (the model), "HeadLights", "BrakeLights", "IndicatorLeft",
// "IndicatorRight" and, on emergency vehicles, "Beacons": each a MeshRenderer whose material's
// emission is the lamp. Each car takes its own copy of its lamp materials when it is made, so
// one car's brake lamps never light another's; `lamp` gives that copy.
//
// When the bus runs into the car, the car stops where it is and stays stopped (`wasHit`).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class Material;
class MeshRenderer;
class TrafficLightMarks;

class TrafficCar : public Component {
public:
    float topSpeed = 13.9f;        // m/s; the car never drives faster, whatever the lane allows
    float acceleration = 2.0f;     // m/s², when it sets off or speeds up
    float braking = 3.5f;          // m/s², the firm braking it plans with
    float indicatorPeriod = 0.8f;  // seconds for one blink, on and off

    // What the game may read.
    float currentSpeed() const { return speed_; }  // m/s along its lane, never negative
    bool isBraking() const { return braking_; }
    int indicator() const { return indicator_; }  // -1 left, 0 none, +1 right
    bool wasHit() const { return hit_; }

    // The footprint the traffic keeps clear, from the car's box collider.
    float length() const { return length_; }
    float width() const { return width_; }

    // The traffic's side: how the car moves this step.
    void setMotion(float speed, bool braking, int indicator);
    // A car taken from its pool again: not hit, standing, lamps as for a standing car.
    void resetForSpawn();
    // The bus hit the car (also called by its own collision with the bus).
    void markHit();

    // The car's own material of a lamp child ("BrakeLights"), or null without one.
    Material* lamp(std::string_view child) const;

    // True when `obj` or one of its parents is tagged as the player's bus.
    static bool isBus(const GameObject& obj);

    void onCollisionEnter(const Collision& collision) override;

    static void describe(Describe<TrafficCar>& d);

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    enum Lamp { Head, Brake, Left, Right, Beacon, LampCount };
    MeshRenderer* lampRenderer(Lamp lamp) const;
    void setLamp(Lamp lamp, bool on);
    void driveLamp(Lamp lamp, bool on, int& last);
    void driveBeacons(TrafficLightMarks* marks, float dt);

    float speed_ = 0;
    bool braking_ = true;
    int indicator_ = 0;
    bool hit_ = false;
    float length_ = 4.3f;
    float width_ = 1.8f;
    float blinkClock_ = 0;
    // The lamp states last written (-1: not yet): a lamp is switched only when its own state
    // changes, so a game component blinking a lamp is not overruled every step.
    int headLast_ = -1, brakeLast_ = -1, leftLast_ = -1, rightLast_ = -1, beaconLast_ = -1;
    bool flashing_ = false;
    Ref<MeshRenderer> lamps_[LampCount];  // found once, when the car is made
    Ref<TrafficLightMarks> marks_;        // found on the first step
    bool marksLooked_ = false;
};

}  // namespace bd
