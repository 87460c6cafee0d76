/*
 * Turns the object in lateUpdate, leaving its rotation alone while target is null.
 */
#include "tools/LookAt.h"

namespace bd {

void LookAt::lateUpdate() {
    if (GameObject* t = target.get()) gameObject().lookAt(t->position());
}

void LookAt::describe(Describe<LookAt>& d) {
    d.field("target", &LookAt::target);
}

}  // namespace bd
