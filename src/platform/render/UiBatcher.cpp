#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FramePlan.h"
#include "platform/ui/UiDrawList.h"

namespace bd {

namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void appendUi(const UiDrawList& list, FramePlan& plan) {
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
        bool joins = !plan.uiBatches.empty();
        if (joins) {
            const UiBatch& last = plan.uiBatches.back();
            joins = last.texture == q.texture && last.clipped == q.clipped &&
                    (!q.clipped || (last.clipX == cx && last.clipY == cy && last.clipWidth == cw &&
                                    last.clipHeight == ch));
        }
        if (!joins) {
            UiBatch b;
            b.texture = q.texture;
            b.firstIndex = static_cast<std::uint32_t>(plan.uiIndices.size());
            b.clipped = q.clipped;
            b.clipX = cx;
            b.clipY = cy;
            b.clipWidth = cw;
            b.clipHeight = ch;
            plan.uiBatches.push_back(std::move(b));
        }
        auto base = static_cast<std::uint32_t>(plan.uiVertices.size());
        std::uint8_t c[4] = {toByte(q.color.r), toByte(q.color.g), toByte(q.color.b),
                             toByte(q.color.a)};
        for (int i = 0; i < 4; ++i)
            plan.uiVertices.push_back({q.pos[i], q.uv[i], {c[0], c[1], c[2], c[3]}});
        plan.uiIndices.insert(plan.uiIndices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
        plan.uiBatches.back().indexCount += 6;
    }
}

}  // namespace bd
