/*
 * Switches its object off on waking unless this is a development run.
 */
#include "menus/DevelopmentOnly.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"

namespace bd {

void DevelopmentOnly::awake() {
    if (!Application::developmentRun()) gameObject().setActive(false);
}

}  // namespace bd
