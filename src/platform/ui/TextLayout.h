#pragma once
// Places the glyphs of a text inside a box: explicit line breaks, word wrapping at the box
// width (a word wider than the box is split), horizontal and vertical alignment.
// Everything is in the box's units (y up); glyphs are rasterised at size * pixelScale pixels
// so they stay sharp on a scaled canvas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/UiEnums.h"

namespace bd {

struct TextLayoutOptions {
    float fontSize = 14;
    float pixelScale = 1;   // screen pixels per unit
    float lineSpacing = 1;  // multiplies the font's line height
    bool wrap = true;       // false: lines only break at '\n'
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct TextLine {
    std::u32string text;
    float width = 0;
    float x = 0;         // left edge after alignment
    float baseline = 0;  // y of the baseline
};

struct PlacedGlyph {
    Vec2 min, max;  // box units, y up
    Vec2 uvMin, uvMax;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // all lines

    // Lays `text` (UTF-8) out in the box with bottom-left corner `boxMin` and size `boxSize`.
    static TextLayout build(Font& font, std::string_view text, Vec2 boxMin, Vec2 boxSize,
                            const TextLayoutOptions& options);
};

std::u32string decodeUtf8(std::string_view text);

}  // namespace bd
