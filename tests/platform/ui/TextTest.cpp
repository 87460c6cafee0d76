/*
 * Checks text layout and UTF-8 decoding directly, without a world or a canvas. The layout tests
 * load one font, pass it with a string, a box and options to TextLayout::build(), and examine the
 * lines and glyphs that come back. Coordinates have y up, so later lines have smaller baselines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace bd::test {
namespace {

// Gives expected strings the same UTF-32 form as the text of a laid out line.
std::u32string u32(const char* s) {
    return decodeUtf8(s);
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::get(false);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can
        // dereference the font without checking it.
        ASSERT_TRUE(font) << "the DejaVu Sans font must be installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, WrapsAtWordsAndHonoursLineBreaks) {
    TextLayoutOptions o;
    o.fontSize = 20;
    Vec2 box{200, 300};
    TextLayout t = TextLayout::build(*font, "the quick brown fox jumps over the lazy dog\nend",
                                     {0, 0}, box, o);
    // The spacing check below reads the first three lines, so fewer must stop the test here.
    ASSERT_GE(t.lines.size(), 3u);
    EXPECT_EQ(t.lines.back().text, u32("end"));
    std::u32string joined;
    // Leaves out the last line, which comes from the explicit line break and not from wrapping.
    for (std::size_t i = 0; i + 1 < t.lines.size(); ++i) {
        EXPECT_LE(t.lines[i].width, box.x);
        EXPECT_NE(t.lines[i].text.front(), U' ') << "a wrapped line does not start with a space";
        // The added space separates the lines, so a word broken across two of them would not be
        // found below.
        joined += t.lines[i].text + U" ";
    }
    EXPECT_NE(joined.find(u32("quick")), std::u32string::npos);
    // Lines go down the box one line height apart.
    EXPECT_GT(t.lines[0].baseline, t.lines[1].baseline);
    EXPECT_NEAR(t.lines[0].baseline - t.lines[1].baseline,
                t.lines[1].baseline - t.lines[2].baseline, 1e-3);

    o.wrap = false;
    TextLayout one = TextLayout::build(*font, "the quick brown fox jumps", {0, 0}, box, o);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, box.x);
}

TEST_F(TextTest, AWordWiderThanTheBoxIsSplit) {
    TextLayoutOptions o;
    o.fontSize = 20;
    // There is no space to break at, so the split has to fall between letters.
    TextLayout t = TextLayout::build(*font, "WWWWWWWWWWWWWWWW", {0, 0}, {60, 300}, o);
    ASSERT_GT(t.lines.size(), 1u);
    for (const TextLine& l : t.lines) EXPECT_LE(l.width, 60.0f);
}

struct AlignCase {
    TextAnchor anchor;
    float expectLeft;  // -1: centred
    const char* name;
};

TEST_F(TextTest, AlignsInsideTheBox) {
    // The corner is away from the origin so that an ignored offset shows up. The box spans x 100
    // to 500 and y 50 to 250.
    const Vec2 boxMin{100, 50};
    const Vec2 box{400, 200};
    TextLayoutOptions o;
    o.fontSize = 24;
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        o.alignment = a;
        TextLayout t = TextLayout::build(*font, "Level 3", boxMin, box, o);
        ASSERT_EQ(t.lines.size(), 1u);
        const TextLine& l = t.lines[0];
        float top = l.baseline + font->metrics(24).ascent;
        // The descent is added, not subtracted: it is negative below the baseline.
        float bottom = l.baseline + font->metrics(24).descent;
        switch (a) {
            case TextAnchor::UpperLeft:
                EXPECT_NEAR(l.x, boxMin.x, 1e-3);
                EXPECT_NEAR(top, boxMin.y + box.y, 1e-3);
                break;
            case TextAnchor::MiddleCenter:
                // The middle of the line must fall on 100 + 400 / 2 = 300.
                EXPECT_NEAR(l.x + l.width / 2, boxMin.x + box.x / 2, 1e-3);
                EXPECT_NEAR((top + bottom) / 2, boxMin.y + box.y / 2, 1e-3);
                break;
            default:
                EXPECT_NEAR(l.x + l.width, boxMin.x + box.x, 1e-3);
                EXPECT_NEAR(bottom, boxMin.y, 1e-3);
        }
        // Every glyph lies on its line, inside the box horizontally.
        for (const PlacedGlyph& g : t.glyphs) {
            // Two units of slack, since a glyph's shape may reach slightly past the width the line
            // counts for it.
            EXPECT_GE(g.min.x, boxMin.x - 2);
            EXPECT_LE(g.max.x, boxMin.x + box.x + 2);
        }
    }
}

TEST_F(TextTest, BadBytesShowAsReplacementsAndNothingIsLost) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9z"), std::u32string(U"a\u00E9z"));
    // The byte FF never occurs in valid UTF-8. It becomes one replacement character, and the
    // letter after it is kept.
    EXPECT_EQ(decodeUtf8("a\xFFz"), std::u32string(U"a\uFFFDz"));
    // E2 82 starts a three-byte sequence that the string cuts short; each of the two bytes gives
    // its own replacement.
    EXPECT_EQ(decodeUtf8("end\xE2\x82"), std::u32string(U"end\uFFFD\uFFFD"));
}

}  // namespace
}  // namespace bd::test
