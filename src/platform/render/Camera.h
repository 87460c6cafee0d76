#pragma once
// A view of the world. It looks along its object's +z with +y up and +x to the right. A
// perspective camera has a vertical field of view; an orthographic one shows
// `orthographicSize` world units above and below its centre (the dashboard map looks straight
// down this way). With a `targetTexture` it draws into that texture instead of the screen,
// and a UI raw image shows the texture (the map, the rear mirror).
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Texture.h"

namespace bd {

// What a camera paints before drawing: the sky colour of the render settings, its own
// clear colour, or nothing but a fresh depth buffer (drawn over the cameras before it).
enum class CameraClear { Sky, SolidColor, DepthOnly };

// How transparent surfaces are ordered, far to near: by distance from the camera
// (perspective), by depth along the camera's view direction (orthographic), or by whichever
// fits the camera's projection (default).
enum class TransparencySortMode { Default, Perspective, Orthographic };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    float depth = 0;  // screen cameras draw in rising depth order
    CameraClear clearFlags = CameraClear::Sky;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;   // bit n set: objects on layer n are drawn
    Vec4 rect{0, 0, 1, 1};  // viewport as fractions of the target: x, y (from the bottom), w, h
    std::shared_ptr<Texture> targetTexture;  // set by code
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;

    // The enabled camera tagged "MainCamera", or else the first enabled camera that draws to
    // the screen; null when there is none.
    static Camera* main();

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // The same with the far plane at `farClip` (what lies within a distance of the camera).
    Mat4 projectionMatrix(float aspect, float farClip) const;
    // A point in the world to window pixels (origin top-left) of a target of that size; z is
    // the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world, int width, int height) const;
    bool sortsByDepth() const;  // true when transparency is ordered along the view direction

    static void describe(Describe<Camera>& d);

protected:
    void onEnable() override;
    void onDisable() override;
};

void readValue(const Json& v, CameraClear& out, ReadContext& ctx);

}  // namespace bd
