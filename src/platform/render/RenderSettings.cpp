/*
 * Lists the fields scene data can set and, while enabled, keeps the component in RenderWorld's
 * settings list, whose front entry shapes the frame.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace bd {

void RenderSettings::describe(Describe<RenderSettings>& d) {
    d.field("ambientColor", &RenderSettings::ambientColor)
        .field("skyColor", &RenderSettings::skyColor)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::onEnable() {
    world().service<RenderWorld>().addSettings(this);
}
// RenderWorld holds a plain pointer, so this must run before the component is destroyed.
void RenderSettings::onDisable() {
    world().service<RenderWorld>().removeSettings(this);
}

}  // namespace bd
