/*
 * Registers a light with its world's RenderWorld service on enable and takes it out on disable, so
 * that service is handed a raw pointer only while the light is enabled.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace bd {

void Light::describe(Describe<Light>& d) {
    d.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

void Light::onEnable() {
    world().service<RenderWorld>().addLight(this);
}
void Light::onDisable() {
    world().service<RenderWorld>().removeLight(this);
}

}  // namespace bd
