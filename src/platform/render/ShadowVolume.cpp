#include "platform/render/ShadowVolume.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace bd {

namespace {

// A shadow thrown by a sun this close to the horizon is followed no further than this.
constexpr float kLongestShadow = 300;
// The map's size moves in steps of this many metres, so that turning the camera does not
// change the texel size (and make every shadow edge shimmer) on each frame.
constexpr float kSizeStep = 4;

Vec3 lightSpace(const Mat4& view, const Vec3& p) {
    return Vec3(view * Vec4(p, 1));
}

}  // namespace

ShadowVolume::ShadowVolume(const Mat4& viewProjection, Vec3 toSun, float lowest, float highest)
    : view_(viewProjection), toSun_(toSun), lowest_(lowest) {
    // The view's eight corners: the cube of clip space taken back into the world.
    const Mat4 toWorld = glm::inverse(viewProjection);
    Vec3 cube[8];
    for (int i = 0; i < 8; ++i) {
        Vec4 c = toWorld * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        cube[i] = Vec3(c) / c.w;
    }
    // Cut to the receivers' heights: the corners inside, and where the edges cross the
    // lowest and the highest receiver's height.
    for (const Vec3& c : cube) {
        if (c.y >= lowest && c.y <= highest) corners_.push_back(c);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit) continue;
            const Vec3 a = cube[i], b = cube[i | bit];
            for (float y : {lowest, highest}) {
                if ((a.y - y) * (b.y - y) >= 0 || a.y == b.y) continue;
                corners_.push_back(glm::mix(a, b, (y - a.y) / (b.y - a.y)));
            }
        }
    }
    if (corners_.empty()) corners_.assign(cube, cube + 8);  // nothing to cut it to

    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    lightView_ = glm::lookAt(Vec3(0), -toSun, up);
    lightMin_ = lightMax_ = lightSpace(lightView_, corners_.front());
    for (const Vec3& c : corners_) {
        Vec3 l = lightSpace(lightView_, c);
        lightMin_ = glm::min(lightMin_, l);
        lightMax_ = glm::max(lightMax_, l);
    }
}

bool ShadowVolume::castsIntoView(const Bounds& b) const {
    // The box swept along the sunlight down to the lowest receiver covers its whole shadow.
    const Vec3 travel = -toSun_;
    float reach = kLongestShadow;
    if (travel.y < -0.01f) reach = std::min(reach, (b.max().y - lowest_) / -travel.y);
    Bounds swept = b;
    swept.encapsulate(Bounds{b.center + travel * std::max(reach, 0.0f), b.extents});
    return view_.intersects(swept);
}

void ShadowVolume::addCaster(const Bounds& b) {
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        // Only the depth toward the sun grows: the map's sides stay fitted to the view.
        lightMax_.z = std::max(lightMax_.z, lightSpace(lightView_, corner).z);
    }
}

Mat4 ShadowVolume::lightViewProjection(int mapSize) const {
    const float texels = static_cast<float>(std::max(mapSize, 1));
    auto fit = [&](float lo, float hi, float& left, float& right) {
        // A step to spare, so that the snap to texels below never moves a side inside.
        float size = (std::ceil((hi - lo) / kSizeStep) + 1) * kSizeStep;
        float texel = size / texels;
        left = std::floor(((lo + hi) * 0.5f - size * 0.5f) / texel) * texel;
        right = left + size;
    };
    float left, right, bottom, top;
    fit(lightMin_.x, lightMax_.x, left, right);
    fit(lightMin_.y, lightMax_.y, bottom, top);
    // The view looks down -z: near is the side toward the sun.
    const float margin = 1;
    const Mat4 proj =
        glm::ortho(left, right, bottom, top, -(lightMax_.z + margin), -(lightMin_.z - margin));
    return proj * lightView_;
}

}  // namespace bd
