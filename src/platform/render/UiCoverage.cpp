/*
 * Scans a rectangle of a texture's texels once and keeps the result under the texture's address
 * and the packed corners, so asking again costs two lookups instead of a scan. Each question first
 * checks that the entry still belongs to this texture at this version, and empties it otherwise.
 * Entries of freed textures stay until `prune` runs.
 */
#include "platform/render/UiCoverage.h"

#include <algorithm>

namespace bd {

const UiCoverage::Cover& UiCoverage::cover(const std::shared_ptr<Texture>& texture, int x0, int y0,
                                           int x1, int y1) {
    Entry& e = textures_[texture.get()];
    // A changed picture, or a new texture at a freed one's address, starts over.
    if (e.owner.lock() != texture || e.version != texture->version()) {
        e.owner = texture;
        e.version = texture->version();
        e.rects.clear();
    }
    // Each coordinate takes 16 bits, so rectangles get different keys while coordinates stay below
    // 65536.
    const std::uint64_t key = (std::uint64_t(std::uint16_t(x0)) << 48) |
                              (std::uint64_t(std::uint16_t(y0)) << 32) |
                              (std::uint64_t(std::uint16_t(x1)) << 16) | std::uint16_t(y1);
    auto found = e.rects.find(key);
    if (found != e.rects.end()) return found->second;

    const Image& img = texture->image();
    Cover c;
    // Starts inside out: in 0..4 with texels 1 and 2 showing, x0 falls from 4 to 1 and x1 climbs
    // from 0 to 3.
    c.x0 = x1;
    c.y0 = y1;
    c.x1 = x0;
    c.y1 = y0;
    c.opaque = true;
    c.uniform = true;
    const std::uint8_t* first = img.pixel(x0, y0);
    for (int i = 0; i < 4; ++i) c.rgba[i] = first[i];
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = img.pixel(x0, y);
        for (int x = x0; x < x1; ++x, p += 4) {
            if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2] || p[3] != first[3])
                c.uniform = false;
            const std::uint8_t a = p[3];
            if (a != 255) c.opaque = false;
            if (a == 0) continue;
            c.x0 = std::min(c.x0, x);
            c.x1 = std::max(c.x1, x + 1);
            c.y0 = std::min(c.y0, y);
            c.y1 = std::max(c.y1, y + 1);
        }
    }
    if (c.empty()) c.x0 = c.x1 = c.y0 = c.y1 = 0;
    // The reference survives later insertions, until the entry is emptied or pruned.
    return e.rects.emplace(key, c).first->second;
}

void UiCoverage::prune() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bd
