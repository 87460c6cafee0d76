/*
 * Turns a camera component's settings into view and projection matrices and maps world points to
 * window pixels. Enabled cameras are registered with the world's RenderWorld, which also answers
 * which camera is the main one. The matrices are computed afresh on each call from the object's
 * placement and the public fields, with unusable values clamped on the way.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace bd {

Camera* Camera::main() {
    // Null comes back when there is no current world or it has no RenderWorld.
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    RenderWorld* rw = w->findService<RenderWorld>();
    return rw ? rw->mainCamera() : nullptr;
}

Mat4 Camera::viewMatrix() const {
    // The scene is left-handed (+z forward); the view space of the projection looks down -z.
    // Mirroring z turns one into the other.
    const GameObject& o = gameObject();
    // Built from position and rotation alone, so the object's scale does not affect the view.
    Mat4 toCamera =
        glm::inverse(glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation()));
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * toCamera;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return projectionMatrix(aspect, farClipPlane);
}

Mat4 Camera::projectionMatrix(float aspect, float farClip) const {
    // The negated test also catches a NaN aspect.
    if (!(aspect > 0)) aspect = 1;
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    float f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        float h = std::max(std::abs(orthographicSize), 1e-4f);
        return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(fov * kDeg2Rad, aspect, n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int width, int height) const {
    float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    Vec4 view = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix(aspect) * view;
    // Avoids dividing by zero for a point in the camera's plane. Behind a perspective camera w is
    // negative and x and y come out mirrored, so callers must look at z.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    Vec2 ndc(clip.x / w, clip.y / w);
    // On an 800x600 target the centre (0, 0) lands on (400, 300), and ndc y = 1 on row 0. View
    // space looks down -z, hence the sign of z.
    return {(ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height), -view.z};
}

bool Camera::sortsByDepth() const {
    switch (transparencySortMode) {
        case TransparencySortMode::Perspective:
            return false;
        case TransparencySortMode::Orthographic:
            return true;
        case TransparencySortMode::Default:
            break;
    }
    // Default follows the projection: by depth when orthographic, by distance otherwise.
    return orthographic;
}

void Camera::onEnable() {
    world().service<RenderWorld>().addCamera(this);
}
void Camera::onDisable() {
    world().service<RenderWorld>().removeCamera(this);
}

void Camera::describe(Describe<Camera>& d) {
    // targetTexture and transparencySortMode are not registered, so they are set from code.
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("clearColor", &Camera::clearColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("rect", &Camera::rect);
}

void readValue(const Json& v, CameraClear& out, ReadContext& ctx) {
    // A value that is not a string becomes an empty one and ends in the error branch, which leaves
    // `out` unchanged.
    std::string s = v.is_string() ? v.get<std::string>() : std::string();
    if (s == "sky") {
        out = CameraClear::Sky;
    } else if (s == "solidColor") {
        out = CameraClear::SolidColor;
    } else if (s == "depthOnly") {
        out = CameraClear::DepthOnly;
    } else {
        ctx.error("expected \"sky\", \"solidColor\" or \"depthOnly\", found " +
                  (v.is_string() ? "\"" + s + "\"" : jsonTypeName(v)));
    }
}

}  // namespace bd
