#pragma once
// What the sun's shadow map covers for one camera, and what draws into it. The camera's view
// up to the shadow distance, cut to the heights where something stands to receive a shadow,
// is the part of the world that shows shadows; the map is fitted around it as the sun sees
// it. A caster is drawn only when its shadow, thrown away from the sun down to the lowest
// receiver, can fall into that part of the view.
//
//   ShadowVolume volume(viewProjection, toSun, lowest, highest);
//   if (volume.castsIntoView(bounds)) volume.addCaster(bounds);
//   Mat4 lightViewProjection = volume.lightViewProjection(mapSize);
#include <algorithm>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/render/Frustum.h"

namespace bd {

class ShadowVolume {
public:
    // `viewProjection`: the camera's, with its far plane at the shadow distance. `lowest` and
    // `highest`: the heights of the receivers inside that view.
    ShadowVolume(const Mat4& viewProjection, Vec3 toSun, float lowest, float highest);

    bool castsIntoView(const Bounds& b) const;
    // A caster that will be drawn: the map's depth range reaches toward the sun to hold it.
    void addCaster(const Bounds& b);
    // The sun's orthographic view around the shadowed part of the view, its depth range
    // holding every caster added, moved in whole texels of a map of that size so shadow edges
    // keep still as the camera moves.
    Mat4 lightViewProjection(int mapSize) const;

    // The map's width (or height, the larger) in metres, before its sides are rounded.
    float metresAcross() const {
        return std::max({lightMax_.x - lightMin_.x, lightMax_.y - lightMin_.y, 1.0f});
    }
    // The corners of the shadowed part of the view (for checks).
    const std::vector<Vec3>& corners() const { return corners_; }

private:
    Frustum view_;
    Vec3 toSun_;
    float lowest_;
    Mat4 lightView_{1};
    std::vector<Vec3> corners_;       // the view cut to the receivers' heights, in the world
    Vec3 lightMin_{0}, lightMax_{0};  // their box as the sun sees it
};

}  // namespace bd
