/*
 * Rasterises simple shapes and text into an owned picture by testing each pixel's centre. The
 * constructor fills the picture; each shape then walks a bounding box, turns a distance into
 * coverage from 0 to 1 and hands it to blend, which clips to the picture and mixes the colour in.
 * Shapes therefore may hang over the border, and later calls paint over earlier ones.
 */
#include "hud/GaugePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace bd {

GaugePainter::GaugePainter(int width, int height, const Color& fill) : image_(width, height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image_.pixel(x, y);
            p[0] = std::uint8_t(clamp01(fill.r) * 255 + 0.5f);
            p[1] = std::uint8_t(clamp01(fill.g) * 255 + 0.5f);
            p[2] = std::uint8_t(clamp01(fill.b) * 255 + 0.5f);
            p[3] = std::uint8_t(clamp01(fill.a) * 255 + 0.5f);
        }
    }
}

// Source-over mixing with colour stored unmultiplied by alpha, hence the division by the resulting
// alpha. White at half coverage over a transparent pixel gives outA 0.5 and v = 0.5 / 0.5 = 1, so
// the pixel becomes full white with alpha 128 and carries no dark fringe from the empty
// background.
void GaugePainter::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    std::uint8_t* p = image_.pixel(x, y);
    const float da = p[3] / 255.0f;
    const float outA = a + da * (1 - a);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const float d = p[i] / 255.0f;
        const float v = outA > 0 ? (clamp01(src[i]) * a + d * da * (1 - a)) / outA : 0;
        p[i] = std::uint8_t(clamp01(v) * 255 + 0.5f);
    }
    p[3] = std::uint8_t(clamp01(outA) * 255 + 0.5f);
}

// Both parts are negated because y runs down and positive angles turn counter-clockwise: 0 gives
// (0, -1), up, and 90 gives (-1, 0), left.
Vec2 GaugePainter::direction(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {-std::sin(r), -std::cos(r)};
}

void GaugePainter::disc(Vec2 centre, float radius, const Color& c) {
    // An inner radius of -1 keeps the inner edge's coverage at 1 everywhere; with 0 the middle
    // pixel could drop to half.
    ring(centre, -1, radius, c);
}

void GaugePainter::ring(Vec2 centre, float inner, float outer, const Color& c) {
    const int x0 = int(std::floor(centre.x - outer - 1)), x1 = int(std::ceil(centre.x + outer + 1));
    const int y0 = int(std::floor(centre.y - outer - 1)), y1 = int(std::ceil(centre.y + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - centre);
            // Each edge fades over one pixel centred on its radius: with outer = 10, a distance of
            // 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0. Taking the smaller of the two keeps both
            // edges soft.
            const float cov = std::min(clamp01(outer - d + 0.5f), clamp01(d - inner + 0.5f));
            blend(x, y, c, cov);
        }
    }
}

void GaugePainter::arc(Vec2 centre, float inner, float outer, float from, float to,
                       const Color& c) {
    const float lo = std::min(from, to), hi = std::max(from, to);
    const int x0 = int(std::floor(centre.x - outer - 1)), x1 = int(std::ceil(centre.x + outer + 1));
    const int y0 = int(std::floor(centre.y - outer - 1)), y1 = int(std::ceil(centre.y + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 v = Vec2(x + 0.5f, y + 0.5f) - centre;
            const float d = glm::length(v);
            // The dial angle of this pixel, brought into the arc's range where it can be.
            float a = std::atan2(-v.x, -v.y) * kRad2Deg;
            while (a < lo) a += 360;
            while (a > hi + 360) a -= 360;
            // The ends of the arc are cut hard at the pixel centre; only the two radii fade.
            if (a > hi) continue;
            const float cov = std::min(clamp01(outer - d + 0.5f), clamp01(d - inner + 0.5f));
            blend(x, y, c, cov);
        }
    }
}

void GaugePainter::line(Vec2 a, Vec2 b, float width, const Color& c) {
    const float h = width / 2;
    const int x0 = int(std::floor(std::min(a.x, b.x) - h - 1));
    const int x1 = int(std::ceil(std::max(a.x, b.x) + h + 1));
    const int y0 = int(std::floor(std::min(a.y, b.y) - h - 1));
    const int y1 = int(std::ceil(std::max(a.y, b.y) + h + 1));
    const Vec2 ab = b - a;
    // The floor avoids dividing by zero when both ends coincide; the line then becomes a round
    // dot.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            // Holding t within 0 to 1 measures from the nearest end beyond the segment, which
            // gives the line round caps reaching half the width past its ends.
            const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            const float d = glm::length(p - (a + ab * t));
            blend(x, y, c, clamp01(h - d + 0.5f));
        }
    }
}

void GaugePainter::polygon(const std::vector<Vec2>& pts, const Color& c) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Signed area gives the winding; a pixel is inside when it is on the inner side of every
    // edge, with half a pixel of soft edge.
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        area += p.x * q.y - q.x * p.y;
    }
    // The sign lets points be listed in either winding: it makes distances positive on the inner
    // side.
    const float sign = area >= 0 ? 1.0f : -1.0f;
    for (int y = int(minY) - 1; y <= int(maxY) + 1; ++y) {
        for (int x = int(minX) - 1; x <= int(maxX) + 1; ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            float inside = 1e9f;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Vec2& a = pts[i];
                const Vec2& b = pts[(i + 1) % pts.size()];
                const Vec2 e = b - a;
                const float len = std::max(glm::length(e), 1e-6f);
                const float dist = sign * (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len;
                // The smallest edge distance decides, so one edge with the pixel outside is enough
                // to exclude it. This holds for convex outlines only.
                inside = std::min(inside, dist);
            }
            blend(x, y, c, clamp01(inside + 0.5f));
        }
    }
}

void GaugePainter::text(const std::string& s, Vec2 centre, int pixels, const Color& c, bool bold) {
    std::shared_ptr<Font> font = Font::get(bold);
    if (!font || s.empty()) return;
    // Lay the line out first (ASCII is all the dashboard writes), then copy the glyphs'
    // coverage out of the font atlas.
    std::vector<Font::Glyph> glyphs;
    std::vector<float> pens;
    float pen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Going through unsigned char keeps bytes above 127 from becoming negative codes; each
        // byte counts as one character.
        const auto cp = static_cast<unsigned char>(s[i]);
        if (i > 0) pen += font->kerning(static_cast<unsigned char>(s[i - 1]), cp, pixels);
        glyphs.push_back(font->glyph(cp, pixels));
        pens.push_back(pen);
        pen += glyphs.back().advance;
    }
    const Font::Metrics m = font->metrics(pixels);
    const float baseline = centre.y + (m.ascent + m.descent) / 2;  // centred on the caps
    // The full advance width must be known before the first glyph is placed, hence the separate
    // layout pass.
    const float left = centre.x - pen / 2;
    const Image& atlas = font->texture()->image();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Font::Glyph& g = glyphs[i];
        // A glyph without a bitmap, though not drawn, has already moved the pen, so its gap
        // remains.
        if (!g.hasBitmap) continue;
        const int w = int(std::lround(g.max.x - g.min.x));
        const int h = int(std::lround(g.max.y - g.min.y));
        const int ax = int(std::lround(g.uvMin.x * atlas.width));
        const int ay = int(std::lround(g.uvMin.y * atlas.height));
        const int ox = int(std::lround(left + pens[i] + g.min.x));
        // Glyph boxes measure y upwards from the baseline, while picture rows run down, so the top
        // row is found by subtracting max.y.
        const int oy = int(std::lround(baseline - g.max.y));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (ax + x >= atlas.width || ay + y >= atlas.height) continue;
                const float cov = atlas.pixel(ax + x, ay + y)[3] / 255.0f;
                blend(ox + x, oy + y, c, cov);
            }
        }
    }
}

}  // namespace bd
