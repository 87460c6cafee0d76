/*
 * Lays a string out in its rectangle, at a set size or one found by search, and adds a textured
 * rectangle for each glyph that has a picture. populate builds the layout anew through layoutFor
 * on each call, so changed fields need no notice.
 */
#include "platform/ui/Text.h"

namespace bd {

TextLayout Text::layoutFor(const UiLayout& layout, int* fontSizeUsed) const {
    std::shared_ptr<Font> font = Font::get(bold);
    // Here fontSizeUsed is not written, so the caller must give it a starting value.
    if (!font) return {};
    TextLayoutOptions o;
    o.pixelScale = layout.scale;
    o.lineSpacing = lineSpacing;
    o.wrap = wrap;
    o.alignment = alignment;
    o.fontSize = float(fontSize);
    // Reversed or non-positive limits turn the search off, and fontSize applies.
    if (bestFit && minSize <= maxSize && minSize > 0) {
        // The largest whole size that fits; the smallest when none does.
        int lo = minSize, hi = maxSize, best = minSize;
        // Binary search, assuming that sizes below a fitting one fit too. From 10 to 40 with 20
        // the largest fit, it tries 25, 17, 21, 19 and 20.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            o.fontSize = float(mid);
            TextLayout t = TextLayout::build(*font, text, layout.rectMin, layout.rectSize, o);
            bool fits =
                t.height <= layout.rectSize.y + 0.01f && t.width <= layout.rectSize.x + 0.01f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        o.fontSize = float(best);
    }
    // Written after the search, so it reports the chosen size.
    if (fontSizeUsed) *fontSizeUsed = int(o.fontSize);
    return TextLayout::build(*font, text, layout.rectMin, layout.rectSize, o);
}

void Text::populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) {
    if (text.empty()) return;
    std::shared_ptr<Font> font = Font::get(bold);
    if (!font) return;
    Color c = drawColor();
    TextLayout t = layoutFor(layout);
    for (const PlacedGlyph& g : t.glyphs) {
        addRect(list, layout, clip, g.min, g.max, g.uvMin, g.uvMax, c, font->texture());
    }
}

void Text::describe(Describe<Text>& d) {
    d.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .op("setText", &Text::setText);
}

}  // namespace bd
