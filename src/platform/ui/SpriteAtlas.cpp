/*
 * Draws the UI icons from distance functions into one image and hands out sprites that point into
 * it. The constructor takes the shapes from iconDefs, gives each a cell in a grid, fills the cells
 * with drawIcon and makes the texture once all are drawn. Lookups by name go through find; get
 * adds a logged warning and readValue a scene error. The sprites share ownership of the texture,
 * so a copied sprite keeps it alive.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"

namespace bd {

namespace {

// Each icon is a signed distance (negative inside) over the cell, in units where the cell
// spans -1..1 with y up.
using Shape = std::function<float(Vec2)>;

float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The half size includes the rounding: the core box shrinks by round, and the last term grows it
// back. The first term is the distance outside the core, the second the negative depth inside.
// With half 1 and round 0.4 the centre gives 0 - 0.6 - 0.4 = -1.
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The fraction along a to b of the nearest point; clamping it gives the stroke round ends. The
    // two ends must differ, or this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips for each edge crossed by a ray from p, so an odd count means inside; this handles concave
// outlines such as the star, in either winding. The list must not be empty, and the last point
// joins the first.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The nearer shape wins, which joins the two. Deep inside a union, or beside a cut, the result can
// be smaller in size than the true distance but not larger, and the shortcut in drawIcon depends
// on that.
float unite(float a, float b) {
    return std::min(a, b);
}
// Negating b swaps its inside and outside, so the larger value keeps only what is in a and not in
// b.
float cut(float a, float b) {
    return std::max(a, -b);
}
// The w is half the line's thickness: r = 0.85 and w = 0.08 cover radii 0.77 to 0.93.
float ring(Vec2 p, Vec2 c, float r, float w) {
    return std::fabs(glm::length(p - c) - r) - w;
}

Vec2 polar(float degrees, float r) {
    return {r * std::cos(degrees * kDeg2Rad), r * std::sin(degrees * kDeg2Rad)};
}

std::vector<Vec2> starPoints(float outer, float inner) {
    std::vector<Vec2> v;
    // Tips and notches alternate every 36 degrees, starting with a tip straight up at 90.
    for (int i = 0; i < 10; ++i) v.push_back(polar(90.0f + i * 36.0f, i % 2 ? inner : outer));
    return v;
}

struct IconDef {
    const char* name;
    Shape shape;
    float border = 0;  // slice border in pixels
};

// The order here only picks the cell; lookups go by name. Names must be unique, since a later
// entry would replace an earlier one in the map.
std::vector<IconDef> iconDefs() {
    std::vector<IconDef> defs;
    // The box is larger than the cell, so even the outermost pixels are fully covered.
    defs.push_back({"white", [](Vec2 p) { return box(p, {0, 0}, {1.2f, 1.2f}); }});
    defs.push_back({"round_button", [](Vec2 p) { return circle(p, {0, 0}, 0.94f); }});
    defs.push_back({"circle_outline", [](Vec2 p) { return ring(p, {0, 0}, 0.85f, 0.08f); }});
    // The corner curve ends 0.43 units, about 27.5 pixels, from the cell's edge. The 32 pixel
    // slice border therefore holds it whole, and stretching leaves the curve alone; a larger
    // rounding needs a larger border.
    defs.push_back({"rounded_panel",
                    [](Vec2 p) {
                        return box(p, {0, 0}, {0.97f, 0.97f}, 0.4f);
                    },
                    32});
    defs.push_back({"star", [](Vec2 p) { return polygon(p, starPoints(0.95f, 0.4f)); }});
    defs.push_back({"coin", [](Vec2 p) {
                        float d = circle(p, {0, 0}, 0.94f);
                        // The groove and the star are holes with zero alpha, so the background
                        // shows through them.
                        d = cut(d, ring(p, {0, 0}, 0.72f, 0.05f));
                        return cut(d, polygon(p, starPoints(0.45f, 0.2f)));
                    }});
    defs.push_back({"arrow", [](Vec2 p) {
                        float shaft = box(p, {-0.25f, 0}, {0.55f, 0.18f});
                        float head = polygon(p, {{0.2f, 0.6f}, {0.2f, -0.6f}, {0.9f, 0}});
                        return unite(shaft, head);
                    }});
    defs.push_back({"pedal", [](Vec2 p) {
                        float d = box(p, {0, 0}, {0.55f, 0.92f}, 0.2f);
                        // Five slots, with centres from y = -0.6 to 0.6.
                        for (int i = -2; i <= 2; ++i)
                            d = cut(d, box(p, {0, i * 0.3f}, {0.38f, 0.05f}, 0.04f));
                        return d;
                    }});
    defs.push_back({"steering_wheel", [](Vec2 p) {
                        float d = ring(p, {0, 0}, 0.82f, 0.12f);
                        d = unite(d, circle(p, {0, 0}, 0.24f));
                        // One spoke points up and two point down to the sides. They end at 0.8,
                        // inside the rim's 0.7 to 0.94, so no gap shows.
                        for (float a : {90.0f, 210.0f, 330.0f})
                            d = unite(d, segment(p, {0, 0}, polar(a, 0.8f), 0.09f));
                        return d;
                    }});
    defs.push_back({"fuel_pump", [](Vec2 p) {
                        float body = box(p, {-0.2f, -0.05f}, {0.45f, 0.8f}, 0.08f);
                        body = cut(body, box(p, {-0.2f, 0.4f}, {0.28f, 0.2f}, 0.04f));
                        float hose = segment(p, {0.25f, 0.3f}, {0.6f, 0.3f}, 0.07f);
                        hose = unite(hose, segment(p, {0.6f, 0.3f}, {0.6f, -0.5f}, 0.07f));
                        hose = unite(hose, segment(p, {0.6f, 0.3f}, {0.45f, 0.7f}, 0.07f));
                        return unite(body, hose);
                    }});
    defs.push_back({"gear", [](Vec2 p) {
                        float d = circle(p, {0, 0}, 0.66f);
                        for (int i = 0; i < 8; ++i) {
                            float a = i * 45.0f * kDeg2Rad;
                            // Turns the point back by the angle instead of turning the tooth, so
                            // one box on the x axis serves all eight. The tooth starts at 0.55,
                            // inside the disc's radius of 0.66, and so joins it.
                            Vec2 q{std::cos(a) * p.x + std::sin(a) * p.y,
                                   -std::sin(a) * p.x + std::cos(a) * p.y};
                            d = unite(d, box(q, {0.75f, 0}, {0.2f, 0.14f}, 0.03f));
                        }
                        return cut(d, circle(p, {0, 0}, 0.28f));
                    }});
    defs.push_back({"pause", [](Vec2 p) {
                        return unite(box(p, {-0.35f, 0}, {0.18f, 0.75f}, 0.05f),
                                     box(p, {0.35f, 0}, {0.18f, 0.75f}, 0.05f));
                    }});
    defs.push_back({"settings", [](Vec2 p) {
                        // Larger than a distance in the cell, so the first unite takes the shape
                        // itself.
                        float d = 1e9f;
                        const float knobs[3] = {-0.4f, 0.35f, -0.05f};
                        for (int i = 0; i < 3; ++i) {
                            float y = 0.6f - i * 0.6f;
                            d = unite(d, segment(p, {-0.8f, y}, {0.8f, y}, 0.07f));
                            d = unite(d, circle(p, {knobs[i], y}, 0.18f));
                        }
                        return d;
                    }});
    defs.push_back({"home", [](Vec2 p) {
                        float roof = polygon(p, {{-0.95f, 0.05f}, {0, 0.9f}, {0.95f, 0.05f}});
                        float walls = box(p, {0, -0.42f}, {0.62f, 0.5f});
                        // The door reaches -0.93, just below the walls' bottom at -0.92, so no
                        // thin sill is left.
                        return cut(unite(roof, walls), box(p, {0, -0.6f}, {0.18f, 0.33f}));
                    }});
    defs.push_back({"restart", [](Vec2 p) {
                        float d = ring(p, {0, 0}, 0.62f, 0.13f);
                        // Open the ring at the upper right, where the arrow head sits.
                        float gap = polygon(p, {{0, 0}, polar(20, 2), polar(80, 2)});
                        // The wedge's far side passes 2 * cos 30 = 1.73 from the centre, beyond
                        // the ring's outer edge at 0.75, so the ring is cut right through. The
                        // head is joined afterwards, or the wedge would cut into it too.
                        d = cut(d, gap);
                        Vec2 tip = polar(80, 0.62f);
                        float head = polygon(p, {tip + Vec2(-0.05f, 0.32f),
                                                 tip + Vec2(-0.05f, -0.32f), tip + Vec2(0.4f, 0)});
                        return unite(d, head);
                    }});
    defs.push_back({"next", [](Vec2 p) {
                        float tri = polygon(p, {{-0.7f, 0.75f}, {-0.7f, -0.75f}, {0.45f, 0}});
                        return unite(tri, box(p, {0.62f, 0}, {0.13f, 0.75f}));
                    }});
    defs.push_back({"lock", [](Vec2 p) {
                        float body = box(p, {0, -0.35f}, {0.7f, 0.55f}, 0.1f);
                        float shackle = ring(p, {0, 0.25f}, 0.42f, 0.11f);
                        // Leaves the half ring above y = 0.25. This comes before the unions, as
                        // the same box would also remove most of the body. The arms then bridge
                        // from the half ring down into the body, whose top is at 0.2.
                        shackle = cut(shackle, box(p, {0, -0.3f}, {1, 0.55f}));
                        float arm = unite(box(p, {-0.42f, 0.15f}, {0.11f, 0.15f}),
                                          box(p, {0.42f, 0.15f}, {0.11f, 0.15f}));
                        float d = unite(body, unite(shackle, arm));
                        return cut(d, circle(p, {0, -0.3f}, 0.14f));
                    }});
    defs.push_back({"check", [](Vec2 p) {
                        return unite(segment(p, {-0.7f, 0.0f}, {-0.2f, -0.55f}, 0.14f),
                                     segment(p, {-0.2f, -0.55f}, {0.75f, 0.6f}, 0.14f));
                    }});
    defs.push_back({"camera", [](Vec2 p) {
                        float body = box(p, {0, -0.1f}, {0.9f, 0.55f}, 0.12f);
                        float top = box(p, {-0.2f, 0.5f}, {0.3f, 0.15f}, 0.05f);
                        float d = unite(body, top);
                        d = cut(d, circle(p, {0, -0.1f}, 0.38f));
                        // Puts a smaller disc back into the hole, leaving a clear ring between
                        // radii 0.22 and 0.38.
                        return unite(d, circle(p, {0, -0.1f}, 0.22f));
                    }});
    defs.push_back({"horn", [](Vec2 p) {
                        float bell = polygon(
                            p, {{-0.3f, 0.15f}, {0.85f, 0.75f}, {0.85f, -0.75f}, {-0.3f, -0.15f}});
                        float pipe = box(p, {-0.6f, 0}, {0.32f, 0.15f});
                        return unite(bell, pipe);
                    }});
    defs.push_back({"triangle", [](Vec2 p) {
                        return polygon(p, {{-0.85f, -0.75f}, {0.85f, -0.75f}, {0, 0.85f}});
                    }});
    defs.push_back({"cross", [](Vec2 p) {
                        return unite(segment(p, {-0.65f, -0.65f}, {0.65f, 0.65f}, 0.14f),
                                     segment(p, {-0.65f, 0.65f}, {0.65f, -0.65f}, 0.14f));
                    }});
    return defs;
}

// Fills one cell of the image; cellX and cellY count cells, not pixels. Only alpha carries the
// shape.
void drawIcon(Image& img, int cellX, int cellY, const Shape& shape) {
    constexpr int kSamples = 4;
    const float px = 2.0f / SpriteAtlas::kCell;  // cell units per pixel
    // The shapes are distances, so a pixel whose centre lies farther than its own size from
    // the edge is wholly in or wholly out: only pixels near an edge are sampled finely.
    const float sure = 2.0f * px;
    for (int y = 0; y < SpriteAtlas::kCell; ++y) {
        for (int x = 0; x < SpriteAtlas::kCell; ++x) {
            // Tests the pixel's centre, turning the row over because y points up in the shapes and
            // down in the image.
            const float d = shape({-1 + (x + 0.5f) * px, 1 - (y + 0.5f) * px});
            int covered = 0;
            if (d > sure || d < -sure) {
                std::uint8_t* p =
                    img.pixel(cellX * SpriteAtlas::kCell + x, cellY * SpriteAtlas::kCell + y);
                // White even where alpha is 0, so linear filtering does not mix a dark colour into
                // the edges.
                p[0] = p[1] = p[2] = 255;
                p[3] = d < 0 ? 255 : 0;
                continue;
            }
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float u = -1 + (x + (sx + 0.5f) / kSamples) * px;
                    float v = 1 - (y + (sy + 0.5f) / kSamples) * px;  // row 0 is the top
                    if (shape({u, v}) <= 0) ++covered;
                }
            }
            std::uint8_t* p =
                img.pixel(cellX * SpriteAtlas::kCell + x, cellY * SpriteAtlas::kCell + y);
            p[0] = p[1] = p[2] = 255;
            // Alpha is the share of the 16 samples inside: 8 give 8 * 255 / 16 = 127, and 16 give
            // 255.
            p[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    }
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
    std::vector<IconDef> defs = iconDefs();
    const int columns = 8;
    // Rounds up, so a partly filled last row still gets its space: 22 icons need (22 + 7) / 8 = 3
    // rows.
    const int rows = (static_cast<int>(defs.size()) + columns - 1) / columns;
    Image img(columns * kCell, rows * kCell);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        int cx = static_cast<int>(i) % columns;
        int cy = static_cast<int>(i) / columns;
        drawIcon(img, cx, cy, defs[i].shape);
        Sprite s;
        s.name = defs[i].name;
        s.pixelSize = {float(kCell), float(kCell)};
        s.border = Vec4(defs[i].border);
        // Half a pixel in, so linear filtering never reads the neighbouring icon.
        s.uvMin = {(cx * kCell + 0.5f) / img.width, (cy * kCell + 0.5f) / img.height};
        // In column 2 of an image 1024 pixels wide, u runs from 256.5 / 1024 to 383.5 / 1024.
        s.uvMax = {((cx + 1) * kCell - 0.5f) / img.width, ((cy + 1) * kCell - 0.5f) / img.height};
        sprites_[s.name] = s;
    }
    // The image is given away here, so this must follow the loop, which draws into it and reads
    // its size. The sprites get their texture in a second pass because it does not exist before.
    texture_ = Texture::fromImage(std::move(img));
    for (auto& [name, s] : sprites_) s.texture = texture_;
}

SpriteAtlas& SpriteAtlas::shared() {
    static SpriteAtlas atlas;
    return atlas;
}

// On an unknown name this leaves out as it was; get returns an empty sprite because it passes in a
// fresh one. The map's std::less<> lets a string_view be looked up without building a string.
bool SpriteAtlas::find(std::string_view name, Sprite& out) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return false;
    out = it->second;
    return true;
}

Sprite SpriteAtlas::get(std::string_view name) const {
    Sprite s;
    if (!find(name, s)) Log::warning(Log::cat("UI: no sprite named \"", name, "\""));
    return s;
}

// The names come out sorted, in the map's order, not in the order of iconDefs.
std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

void readValue(const Json& v, Sprite& out, ReadContext& ctx) {
    std::string name;
    // The second argument selects the overload for strings, so this is not a recursive call.
    readValue(v, name, ctx);
    if (name.empty()) {
        out = Sprite{};
        return;
    }
    // An unknown name reports an error and keeps the sprite that out already held.
    if (!SpriteAtlas::shared().find(name, out)) ctx.error("no sprite named \"" + name + "\"");
}

}  // namespace bd
