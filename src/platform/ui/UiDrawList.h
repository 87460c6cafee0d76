#pragma once
// What the UI asks the renderer to draw this frame: textured quads in window pixels
// (origin top-left, y down), drawn in list order with straight alpha blending
// (src * a + dst * (1 - a)). Each quad carries its own clip rectangle so masks need
// nothing but a scissor test.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace bd {

// An axis-aligned rectangle in window pixels: x, y is the top-left corner.
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    UiRect intersect(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

struct UiQuad {
    // Corners in window pixels, in the order top-left, top-right, bottom-right, bottom-left
    // (as seen before any rotation). Two triangles: 0-1-2 and 0-2-3.
    Vec2 pos[4];
    // Texture coordinates for the same corners, 0..1, v = 0 at the image's top row.
    Vec2 uv[4];
    Color color;                       // multiplies the texture (non-premultiplied alpha)
    std::shared_ptr<Texture> texture;  // null: plain white
    // Nothing outside this rectangle is drawn (a mask or the window). `clipped` false means
    // the quad needs no scissor.
    UiRect clip;
    bool clipped = false;
};

class UiDrawList {
public:
    std::vector<UiQuad> quads;

    void clear() { quads.clear(); }
    bool empty() const { return quads.empty(); }
    std::size_t size() const { return quads.size(); }

    // An axis-aligned quad with the whole texture (or a sub-rectangle of it).
    UiQuad& addRect(const UiRect& r, const Color& color, std::shared_ptr<Texture> texture = nullptr,
                    Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    UiQuad& add(UiQuad quad);
};

}  // namespace bd
