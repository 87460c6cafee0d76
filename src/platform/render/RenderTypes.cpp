/*
 * Ties the renderer's component types to their names in Registry; a new component needs its own
 * line here before scene data can name it.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace bd {

void registerRenderTypes() {
    Registry::add<Camera>("Camera");
    Registry::add<MeshRenderer>("MeshRenderer");
    Registry::add<Light>("Light");
    Registry::add<ParticleEffect>("ParticleEffect");
    Registry::add<RenderSettings>("RenderSettings");
}

}  // namespace bd
