/*
 * Builds the list of quads for a frame and computes rectangle overlaps for clipping. New quads go
 * to the end of the list, which puts them on top of earlier ones.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>

namespace bd {

UiRect UiRect::intersect(const UiRect& o) const {
    float x0 = std::max(x, o.x);
    float y0 = std::max(y, o.y);
    float x1 = std::min(right(), o.right());
    float y1 = std::min(bottom(), o.bottom());
    // Rectangles that only touch count as not meeting. Otherwise 0..10 and 6..16 on one axis give
    // start 6, size 4.
    if (x1 <= x0 || y1 <= y0) return UiRect{x0, y0, 0, 0};
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

UiQuad& UiDrawList::addRect(const UiRect& r, const Color& color, std::shared_ptr<Texture> texture,
                            Vec2 uvMin, Vec2 uvMax) {
    UiQuad q;
    q.pos[0] = {r.x, r.y};
    q.pos[1] = {r.right(), r.y};
    q.pos[2] = {r.right(), r.bottom()};
    q.pos[3] = {r.x, r.bottom()};
    q.uv[0] = {uvMin.x, uvMin.y};
    q.uv[1] = {uvMax.x, uvMin.y};
    q.uv[2] = {uvMax.x, uvMax.y};
    q.uv[3] = {uvMin.x, uvMax.y};
    q.color = color;
    q.texture = std::move(texture);
    return add(std::move(q));
}

UiQuad& UiDrawList::add(UiQuad quad) {
    quads.push_back(std::move(quad));
    // The reference holds only until the next quad is added, which may move the vector's storage.
    return quads.back();
}

}  // namespace bd
