#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/SpriteAtlas.h"

namespace bd {

namespace {
// Texture coordinates for a point of the rectangle lo..hi (v = 0 at the top).
Vec2 uvAt(const Sprite& s, Vec2 lo, Vec2 hi, Vec2 p) {
    Vec2 t = (p - lo) / glm::max(hi - lo, Vec2(1e-6f));
    return {s.uvMin.x + (s.uvMax.x - s.uvMin.x) * t.x, s.uvMax.y - (s.uvMax.y - s.uvMin.y) * t.y};
}
}  // namespace

void UiImage::setSprite(const std::string& name) {
    sprite = SpriteAtlas::shared().get(name);
}

void UiImage::populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) {
    Color c = drawColor();
    Vec2 lo = layout.rectMin;
    Vec2 hi = layout.rectMax();
    if (preserveAspect && sprite && sprite.pixelSize.x > 0 && sprite.pixelSize.y > 0) {
        // Shrink one side so the picture keeps its proportions, centred in the rectangle.
        Vec2 size = hi - lo;
        float aspect = sprite.pixelSize.x / sprite.pixelSize.y;
        Vec2 fit = size.x / std::max(size.y, 1e-6f) > aspect ? Vec2(size.y * aspect, size.y)
                                                             : Vec2(size.x, size.x / aspect);
        Vec2 centre = (lo + hi) * 0.5f;
        lo = centre - fit * 0.5f;
        hi = centre + fit * 0.5f;
    }
    switch (imageType) {
        case ImageType::Sliced:
            if (sprite && glm::length(sprite.border) > 0) {
                drawSliced(list, layout, clip, lo, hi, c);
                return;
            }
            break;
        case ImageType::Filled:
            drawFilled(list, layout, clip, lo, hi, c);
            return;
        case ImageType::Simple:
            break;
    }
    addRect(list, layout, clip, lo, hi, sprite.uvMin, sprite.uvMax, c, sprite.texture);
}

void UiImage::drawSliced(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo,
                         Vec2 hi, const Color& c) {
    // Borders are in sprite pixels, which are canvas units; they shrink evenly when the
    // rectangle is smaller than both borders together.
    Vec4 b = sprite.border;  // left, bottom, right, top
    Vec2 size = hi - lo;
    float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
    float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
    Vec2 uvSpan = sprite.uvMax - sprite.uvMin;
    Vec2 px = sprite.pixelSize;
    float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvSpan.x * b.x / px.x,
                   sprite.uvMax.x - uvSpan.x * b.z / px.x, sprite.uvMax.x};
    // v runs downwards: the bottom row of the rectangle uses the largest v.
    float vs[4] = {sprite.uvMax.y, sprite.uvMax.y - uvSpan.y * b.y / px.y,
                   sprite.uvMin.y + uvSpan.y * b.w / px.y, sprite.uvMin.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            addRect(list, layout, clip, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}, c, sprite.texture);
        }
    }
}

void UiImage::drawFilled(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo,
                         Vec2 hi, const Color& c) {
    float amount = clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        drawRadial(list, layout, clip, lo, hi, c);
        return;
    }
    Vec2 a = lo, b = hi;
    if (fillMethod == FillMethod::Horizontal) {
        float w = (hi.x - lo.x) * amount;
        if (fillOrigin == 1)
            a.x = hi.x - w;
        else
            b.x = lo.x + w;
    } else {
        float h = (hi.y - lo.y) * amount;
        if (fillOrigin == 1)
            a.y = hi.y - h;
        else
            b.y = lo.y + h;
    }
    Vec2 uvA = uvAt(sprite, lo, hi, a);  // bottom-left of the filled part
    Vec2 uvB = uvAt(sprite, lo, hi, b);  // top-right
    addRect(list, layout, clip, a, b, {uvA.x, uvB.y}, {uvB.x, uvA.y}, c, sprite.texture);
}

void UiImage::drawRadial(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo,
                         Vec2 hi, const Color& c) {
    // A fan of triangles from the centre to the rectangle's edge, sweeping from the origin
    // side by fillAmount of a full turn. Corners inside the sweep become fan points, so the
    // outline stays the rectangle's.
    Vec2 centre = (lo + hi) * 0.5f;
    Vec2 half = (hi - lo) * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    const float originAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = originAngle[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * clamp01(fillAmount);
    auto edgePoint = [&](float degrees) {
        Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
        float t = std::min(half.x / std::max(std::fabs(d.x), 1e-6f),
                           half.y / std::max(std::fabs(d.y), 1e-6f));
        return centre + d * t;
    };
    std::vector<float> angles{0};
    // Corner directions, measured along the sweep from the start.
    for (Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        float a = std::atan2(corner.y * half.y, corner.x * half.x) * kRad2Deg;
        float along = repeat((a - start) * dir, 360.0f);
        if (along > 0 && along < sweep) angles.push_back(along);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] < 1e-4f) continue;
        Vec2 p0 = edgePoint(start + dir * angles[i]);
        Vec2 p1 = edgePoint(start + dir * angles[i + 1]);
        Vec2 local[4] = {centre, p0, p1, p1};
        Vec2 uv[4];
        for (int k = 0; k < 4; ++k) uv[k] = uvAt(sprite, lo, hi, local[k]);
        addQuad(list, layout, clip, local, uv, c, sprite.texture);
    }
}

void UiImage::describe(Describe<UiImage>& d) {
    d.base<Graphic>()
        .field("sprite", &UiImage::sprite)
        .field("imageType", &UiImage::imageType)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillClockwise", &UiImage::fillClockwise)
        .field("preserveAspect", &UiImage::preserveAspect)
        .op("setSprite", &UiImage::setSprite)
        .op("setFillAmount", &UiImage::setFillAmount);
}

}  // namespace bd
