#pragma once
// Which texels of a UI image show: for a rectangle of a texture's texels, the smaller
// rectangle outside which every texel is fully transparent, and whether every texel in it is
// fully opaque or all of one colour. The HUD draws only the part of a quad that shows, an
// opaque quad without blending and a one-colour piece as plain colour. Answers are kept until
// the texture changes.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Texture.h"

namespace bd {

class UiCoverage {
public:
    struct Cover {
        // Texels that are not fully transparent, half-open; x0 == x1 when none is.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool opaque = false;  // every texel of the rectangle asked about has full alpha
        // Every texel of the rectangle has this one colour (the middle of a panel's frame):
        // the piece can be drawn as plain colour, without reading the image.
        bool uniform = false;
        std::uint8_t rgba[4] = {0, 0, 0, 0};
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // `x0..x1` and `y0..y1` (half-open) lie inside the texture's image, which has its pixels.
    const Cover& cover(const std::shared_ptr<Texture>& texture, int x0, int y0, int x1, int y1);
    // Forgets textures that are gone.
    void prune();

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        std::uint32_t version = 0;
        std::unordered_map<std::uint64_t, Cover> rects;
    };
    std::unordered_map<const Texture*, Entry> textures_;
};

}  // namespace bd
