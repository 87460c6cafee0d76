/*
 * Scales the per-axis speed by factor and frame time while isActive is set; a negative factor
 * reverses the turn.
 */
#include "tools/Spinning.h"

#include "platform/core/Time.h"

namespace bd {

void Spinning::update() {
    if (isActive) gameObject().rotateEuler(factor * angularSpeed * Time::deltaTime());
}

void Spinning::describe(Describe<Spinning>& d) {
    d.field("isActive", &Spinning::isActive)
        .field("factor", &Spinning::factor)
        .field("angularSpeed", &Spinning::angularSpeed);
}

}  // namespace bd
