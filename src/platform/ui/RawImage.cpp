#include "platform/ui/RawImage.h"

namespace bd {

void RawImage::populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) {
    // The draw list counts v from the top row; the UV rectangle counts y from the bottom.
    Vec2 uvMin{uvRect.x, 1.0f - (uvRect.y + uvRect.height)};
    Vec2 uvMax{uvRect.x + uvRect.width, 1.0f - uvRect.y};
    addRect(list, layout, clip, layout.rectMin, layout.rectMax(), uvMin, uvMax, drawColor(),
            texture);
}

void readValue(const Json& v, UiRect& out, ReadContext& ctx) {
    Vec4 r{out.x, out.y, out.width, out.height};
    readValue(v, r, ctx);
    out = UiRect{r.x, r.y, r.z, r.w};
}

void RawImage::describe(Describe<RawImage>& d) {
    d.base<Graphic>().field("uvRect", &RawImage::uvRect);
}

}  // namespace bd
