#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FramePlan.h"
#include "platform/render/UiCoverage.h"
#include "platform/ui/UiDrawList.h"

namespace bd {

namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The part of a quad that is drawn, as shares along its top edge (s) and its left edge (t).
struct Shown {
    bool nothing = false;
    bool opaque = false;
    bool plain = false;  // drawn as plain colour, times `rgba`
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    bool whole() const { return s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1; }
};

bool parallelogram(const Vec2 (&c)[4], float tolerance) {
    const Vec2 d = c[0] + c[2] - c[1] - c[3];
    return std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance;
}

// The shares of an edge, clamped to 0..1, whose texel coordinate lies between `lo` and `hi`;
// the coordinate runs from `from` at share 0 by `span` to share 1.
void shareRange(float from, float span, float lo, float hi, float& a, float& b) {
    float sa = (lo - from) / span, sb = (hi - from) / span;
    if (sa > sb) std::swap(sa, sb);
    a = std::max(0.0f, sa);
    b = std::min(1.0f, sb);
}

Shown shownPart(const UiQuad& q, std::uint8_t alpha, UiCoverage& coverage) {
    Shown r;
    const Texture* tex = q.texture.get();
    if (!tex) {  // plain white: the colour's alpha is the quad's
        r.opaque = alpha == 255;
        return r;
    }
    const Image& img = tex->image();
    // A camera's picture changes on the GPU only; a texture without its pixels is drawn plain
    // by the backend. Both are drawn as they come.
    if (tex->isRenderTarget() || img.width <= 0 || img.height <= 0 ||
        img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4) {
        return r;
    }
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    float u0 = q.uv[0].x, u1 = q.uv[0].x, v0 = q.uv[0].y, v1 = q.uv[0].y;
    for (const Vec2& uv : q.uv) {
        u0 = std::min(u0, uv.x);
        u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y);
        v1 = std::max(v1, uv.y);
    }
    // The texels the quad reaches, and one more on each side that smooth filtering blends in
    // (the texture's edge texel repeats beyond it).
    const int x0 = std::clamp(static_cast<int>(std::floor(u0 * w)) - 1, 0, img.width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(u1 * w)) + 1, 0, img.width);
    const int y0 = std::clamp(static_cast<int>(std::floor(v0 * h)) - 1, 0, img.height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(v1 * h)) + 1, 0, img.height);
    if (x1 <= x0 || y1 <= y0) return r;
    const UiCoverage::Cover& c = coverage.cover(q.texture, x0, y0, x1, y1);
    if (c.empty()) {
        r.nothing = true;
        return r;
    }
    r.opaque = c.opaque && alpha == 255;
    if (c.uniform) {
        r.plain = true;
        for (int i = 0; i < 4; ++i) r.rgba[i] = c.rgba[i];
        return r;  // a one-colour piece looks the same wherever its edges are
    }

    // Trimming needs the image to run along the quad's sides: u along the top, v down the left.
    const Vec2 ds = q.uv[1] - q.uv[0], dt = q.uv[3] - q.uv[0];
    if (ds.y != 0 || dt.x != 0 || ds.x == 0 || dt.y == 0) return r;
    if (!parallelogram(q.pos, 0.01f) || !parallelogram(q.uv, 1e-6f)) return r;
    // A pixel whose sample lies a texel or more outside the texels that show blends only
    // transparent ones, which leave the screen as it was.
    shareRange(q.uv[0].x * w, ds.x * w, static_cast<float>(c.x0 - 1), static_cast<float>(c.x1 + 1),
               r.s0, r.s1);
    shareRange(q.uv[0].y * h, dt.y * h, static_cast<float>(c.y0 - 1), static_cast<float>(c.y1 + 1),
               r.t0, r.t1);
    if (r.s1 <= r.s0 || r.t1 <= r.t0) r.nothing = true;
    return r;
}

// The point at shares s, t of a parallelogram given by its corners.
Vec2 at(const Vec2 (&c)[4], float s, float t) {
    return c[0] + s * (c[1] - c[0]) + t * (c[3] - c[0]);
}

double area(const Vec2 (&c)[4]) {
    const Vec2 a = c[1] - c[0], b = c[3] - c[0];
    const Vec2 e = c[1] - c[2], f = c[3] - c[2];
    return 0.5 * (std::abs(double(a.x) * b.y - double(a.y) * b.x) +
                  std::abs(double(e.x) * f.y - double(e.y) * f.x));
}
}  // namespace

UiPixels appendUi(const UiDrawList& list, FramePlan& plan, UiCoverage* coverage) {
    UiPixels pixels;
    for (const UiQuad& q : list.quads) {
        int cx = 0, cy = 0, cw = plan.width, ch = plan.height;
        if (q.clipped) {
            // Whole pixels that the clip rectangle touches, kept on the screen.
            int x0 = std::max(0, static_cast<int>(std::floor(q.clip.x)));
            int y0 = std::max(0, static_cast<int>(std::floor(q.clip.y)));
            int x1 = std::min(plan.width, static_cast<int>(std::ceil(q.clip.right())));
            int y1 = std::min(plan.height, static_cast<int>(std::ceil(q.clip.bottom())));
            if (x1 <= x0 || y1 <= y0 || q.clip.empty()) continue;  // masked out entirely
            cx = x0;
            cy = y0;
            cw = x1 - x0;
            ch = y1 - y0;
        }
        if (q.color.a <= 0) continue;
        std::uint8_t c[4] = {toByte(q.color.r), toByte(q.color.g), toByte(q.color.b),
                             toByte(q.color.a)};
        Shown shown;
        if (coverage) shown = shownPart(q, c[3], *coverage);
        if (shown.nothing) continue;
        std::shared_ptr<Texture> texture = q.texture;
        if (shown.plain) {
            texture = nullptr;
            for (int i = 0; i < 4; ++i)
                c[i] = static_cast<std::uint8_t>((int(c[i]) * shown.rgba[i] + 127) / 255);
        }
        Vec2 pos[4] = {q.pos[0], q.pos[1], q.pos[2], q.pos[3]};
        Vec2 uv[4] = {q.uv[0], q.uv[1], q.uv[2], q.uv[3]};
        if (!shown.whole()) {
            const float s[4] = {shown.s0, shown.s1, shown.s1, shown.s0};
            const float t[4] = {shown.t0, shown.t0, shown.t1, shown.t1};
            for (int i = 0; i < 4; ++i) {
                pos[i] = at(q.pos, s[i], t[i]);
                uv[i] = at(q.uv, s[i], t[i]);
            }
        }
        const bool blended = !shown.opaque;
        (blended ? pixels.blended : pixels.opaque) += area(pos);

        bool joins = !plan.uiBatches.empty();
        if (joins) {
            const UiBatch& last = plan.uiBatches.back();
            joins = last.texture == texture && last.clipped == q.clipped &&
                    last.blended == blended &&
                    (!q.clipped || (last.clipX == cx && last.clipY == cy && last.clipWidth == cw &&
                                    last.clipHeight == ch));
        }
        if (!joins) {
            UiBatch b;
            b.texture = texture;
            b.firstIndex = static_cast<std::uint32_t>(plan.uiIndices.size());
            b.blended = blended;
            b.clipped = q.clipped;
            b.clipX = cx;
            b.clipY = cy;
            b.clipWidth = cw;
            b.clipHeight = ch;
            plan.uiBatches.push_back(std::move(b));
        }
        auto base = static_cast<std::uint32_t>(plan.uiVertices.size());
        for (int i = 0; i < 4; ++i)
            plan.uiVertices.push_back({pos[i], uv[i], {c[0], c[1], c[2], c[3]}});
        plan.uiIndices.insert(plan.uiIndices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
        plan.uiBatches.back().indexCount += 6;
    }
    return pixels;
}

}  // namespace bd
