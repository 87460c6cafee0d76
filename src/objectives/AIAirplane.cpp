/*
 * Moves an airplane by speed times the step's time on each fixed step until its end time has
 * passed.
 */
#include "objectives/AIAirplane.h"

#include "objectives/AirplaneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bd {

void AIAirplane::start() {
    // Set from the clock at start, so a life value given in scene data is overwritten.
    life = Time::time() + kFlightTime;
}

void AIAirplane::fixedUpdate() {
    if (Time::time() > life) {
        if (AirplaneController* c = airplaneController.get()) c->removeAirplane(this);
        world().destroy(&gameObject());
        return;
    }
    GameObject& o = gameObject();
    o.setPosition(o.position() + o.forward() * (speed * Time::deltaTime()));
}

void AIAirplane::describe(Describe<AIAirplane>& d) {
    d.field("speed", &AIAirplane::speed).field("life", &AIAirplane::life);
}

}  // namespace bd
