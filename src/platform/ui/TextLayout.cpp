/*
 * Turns UTF-8 text into aligned lines and glyph rectangles. build decodes the bytes, cuts them
 * into paragraphs at line breaks, has wrapParagraph split those into rows, then aligns each row
 * and moves a pen along it. Wrapping and pen both take their advances from Measurer at one pixel
 * size, so rows are drawn as wide as they were measured.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace bd {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below would read
        // past it.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(
                U'\uFFFD');  // a stray byte: shown as a replacement, never skipped silently
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. The
        // bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (bad) {
            out.push_back(U'\uFFFD');
            // Moves on by one byte only, so a valid character right after the broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

// Measures at the rasterised pixel size and converts to box units. A next of 0 means the row ends,
// so no kerning is added.
struct Measurer {
    Font& font;
    int pixels;
    float toUnits;
    float advance(char32_t c, char32_t next) const {
        float a = font.glyph(c, pixels).advance;
        if (next) a += font.kerning(c, next, pixels);
        return a * toUnits;
    }
    float width(const std::u32string& s) const {
        float w = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            w += advance(s[i], i + 1 < s.size() ? s[i + 1] : 0);
        return w;
    }
};

// Greedy word wrap of one paragraph.
void wrapParagraph(const std::u32string& para, float maxWidth, bool wrap, const Measurer& m,
                   std::vector<std::u32string>& out) {
    if (!wrap || maxWidth <= 0) {
        out.push_back(para);
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < para.size()) {
        // The next word and the spaces before it.
        std::size_t start = i;
        while (i < para.size() && para[i] == U' ') ++i;
        std::size_t wordStart = i;
        while (i < para.size() && para[i] != U' ') ++i;
        std::u32string spaces = para.substr(start, wordStart - start);
        std::u32string word = para.substr(wordStart, i - wordStart);
        std::u32string candidate = line + spaces + word;
        // The whole candidate is measured again because kerning across the join makes widths not
        // simply add up. The second test keeps a paragraph of spaces as one row.
        if (m.width(candidate) <= maxWidth || (line.empty() && word.empty())) {
            line = candidate;
            continue;
        }
        // The spaces before the word are dropped at the break. At 10 units a character and a width
        // of 55, "aa bb cc" becomes "aa bb" and "cc".
        if (!line.empty()) {
            out.push_back(line);
            line.clear();
        }
        // The word starts a new line; split it when it is wider than the box on its own.
        while (!word.empty() && m.width(word) > maxWidth) {
            // Takes at least one character even if it is wider than the box; otherwise the loop
            // would never end.
            std::size_t n = 1;
            while (n < word.size() && m.width(word.substr(0, n + 1)) <= maxWidth) ++n;
            out.push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    // Added even when empty, so a blank line in the text keeps its row.
    out.push_back(line);
}

}  // namespace

TextLayout TextLayout::build(Font& font, std::string_view text, Vec2 boxMin, Vec2 boxSize,
                             const TextLayoutOptions& o) {
    TextLayout layout;
    float scale = o.pixelScale > 0 ? o.pixelScale : 1;
    // Size 14 at scale 1.5 is rasterised at 21 pixels, and toUnits brings the results back to 14
    // units.
    int pixels = std::clamp(int(std::lround(o.fontSize * scale)), 1, Font::kMaxPixelSize);
    Measurer m{font, pixels, 1.0f / scale};
    Font::Metrics fm = font.metrics(pixels);
    float ascent = fm.ascent * m.toUnits;
    float lineHeight = fm.lineHeight() * m.toUnits * o.lineSpacing;

    std::vector<std::u32string> rows;
    std::u32string all = decodeUtf8(text);
    std::size_t start = 0;
    // Runs one step past the end to flush the last paragraph, so text ending in a line break gets
    // a final empty row.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            std::u32string para = all.substr(start, i - start);
            para.erase(std::remove(para.begin(), para.end(), U'\r'), para.end());
            wrapParagraph(para, boxSize.x, o.wrap, m, rows);
            start = i + 1;
        }
    }

    // Depends on TextAnchor counting from 0, left to right and then downwards: 5 gives column 2
    // and row 1, middle right.
    int col = static_cast<int>(o.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(o.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float descentUnits = -fm.descent * m.toUnits;
    // Line spacing counts only between rows: three rows with line height 20, ascent 15 and descent
    // 4 take 40 + 15 + 4 = 59.
    layout.height = rows.empty() ? 0 : lineHeight * (rows.size() - 1) + ascent + descentUnits;
    float top = boxMin.y + boxSize.y;
    float blockTop = row == 0   ? top
                     : row == 1 ? top - (boxSize.y - layout.height) * 0.5f
                                : boxMin.y + layout.height;

    for (std::size_t r = 0; r < rows.size(); ++r) {
        TextLine line;
        line.text = rows[r];
        // Trailing spaces do not count for alignment.
        std::u32string visible = rows[r];
        while (!visible.empty() && visible.back() == U' ') visible.pop_back();
        line.width = m.width(visible);
        line.x = col == 0   ? boxMin.x
                 : col == 1 ? boxMin.x + (boxSize.x - line.width) * 0.5f
                            : boxMin.x + boxSize.x - line.width;
        line.baseline = blockTop - ascent - lineHeight * float(r);
        layout.width = std::max(layout.width, line.width);
        float pen = line.x;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            char32_t c = line.text[i];
            Font::Glyph g = font.glyph(c, pixels);
            if (g.hasBitmap) {
                PlacedGlyph p;
                p.min = Vec2(pen, line.baseline) + g.min * m.toUnits;
                p.max = Vec2(pen, line.baseline) + g.max * m.toUnits;
                p.uvMin = g.uvMin;
                p.uvMax = g.uvMax;
                layout.glyphs.push_back(p);
            }
            // The pen moves even when the glyph has no bitmap, with the same kerning that the
            // width used.
            pen += m.advance(c, i + 1 < line.text.size() ? line.text[i + 1] : 0);
        }
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace bd
