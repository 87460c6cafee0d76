/*
 * Adds velocity times frame time to the position each update, so the speed does not depend on
 * frame rate.
 */
#include "tools/Movement.h"

#include "platform/core/Time.h"

namespace bd {

void Movement::update() {
    GameObject& obj = gameObject();
    obj.setPosition(obj.position() + movementVector * Time::deltaTime());
}

void Movement::describe(Describe<Movement>& d) {
    d.field("movementVector", &Movement::movementVector);
}

}  // namespace bd
