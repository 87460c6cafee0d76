/*
 * Checks the quads the UI produces for drawing: order, window position, colour, texture, clipping
 * and covered area, plus the icon atlas. The fixture tests build objects on the canvas and read
 * the draw list after a frame or straight from buildDrawList(). Objects are placed with y up from
 * the bottom, while quad corners come out with y down from the top, so expected heights are
 * flipped against 720.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

class DrawListTest : public UiFixture {};

// The area a quad covers (two triangles 0-1-2 and 0-2-3).
float area(const UiQuad& q) {
    // Half the cross product of two edges. The absolute value makes the winding irrelevant, and a
    // triangle with a repeated corner counts as zero.
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    };
    return tri(q.pos[0], q.pos[1], q.pos[2]) + tri(q.pos[0], q.pos[2], q.pos[3]);
}

TEST_F(DrawListTest, ImagesDrawInHierarchyOrderInWindowPixels) {
    GameObject* back = imageNode("Back", nullptr, {100, 620}, {200, 100});
    back->getComponent<UiImage>()->color = Color{1, 0, 0, 0.5f};
    GameObject* front = imageNode("Front", nullptr, {100, 620}, {50, 50});
    front->getComponent<UiImage>()->setSprite("star");
    world.runFrame(1.0 / 60);
    const UiDrawList& list = ui().drawList();
    ASSERT_EQ(list.size(), 2u);
    const UiQuad& q = list.quads[0];
    // Top-left corner first, y down from the top of the window.
    EXPECT_NEAR(q.pos[0].x, 0, 1e-3);
    // The image is centred at y 620 and 100 high, so its top edge is at 670 and lands at 720 - 670
    // = 50; the bottom edge at 570 lands at 150.
    EXPECT_NEAR(q.pos[0].y, 50, 1e-3);
    EXPECT_NEAR(q.pos[2].x, 200, 1e-3);
    EXPECT_NEAR(q.pos[2].y, 150, 1e-3);
    EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
    // An image without a sprite carries no texture, while the star must point at the shared atlas
    // itself.
    EXPECT_EQ(q.texture, nullptr);
    EXPECT_EQ(list.quads[1].texture, SpriteAtlas::shared().texture());
}

TEST_F(DrawListTest, FillAmountCutsTheImage) {
    GameObject* g = imageNode("Gauge", nullptr, {640, 360}, {200, 100});
    auto* img = g->getComponent<UiImage>();
    img->imageType = ImageType::Filled;
    struct Case {
        FillMethod method;
        float amount;
        float area;
    };
    // The full rectangle is 200 x 100 = 20000. An eighth of a turn from the vertical meets the
    // edge 50 units along, which leaves a triangle of 50 x 50 / 2 = 1250.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f, 5000}, {FillMethod::Vertical, 0.5f, 10000},
        {FillMethod::Radial360, 0.5f, 10000},   // half a turn covers half the rectangle
        {FillMethod::Radial360, 0.125f, 1250},  // from the bottom centre to the corner
        {FillMethod::Radial360, 1.0f, 20000},  {FillMethod::Horizontal, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " " << c.amount);
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        // Summed over all quads, so the check does not depend on how many pieces a fill is cut
        // into.
        float total = 0;
        for (const UiQuad& q : ui().buildDrawList().quads) total += area(q);
        EXPECT_NEAR(total, c.area, 1.0);
    }
}

TEST_F(DrawListTest, AMaskClipsItsChildrenAndTextUsesTheFontAtlas) {
    GameObject* panel = imageNode("Panel", nullptr, {640, 360}, {200, 100});
    panel->addComponent<Mask>();
    GameObject* label = node("Label", panel, {100, 50}, {400, 100});
    auto* text = label->addComponent<Text>();
    text->text = "Hello";
    text->fontSize = 30;
    const UiDrawList& list = ui().buildDrawList();
    // Guards the loop below, which would pass without checking anything if the text made no quads.
    ASSERT_GT(list.size(), 1u);
    // The first quad is the panel's own picture, which its mask leaves unclipped.
    EXPECT_FALSE(list.quads[0].clipped);
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_TRUE(list.quads[i].clipped);
        // The panel spans y 310 to 410 from the bottom, so its top is 720 - 410 = 310 in window
        // pixels.
        EXPECT_EQ(list.quads[i].clip, (UiRect{540, 310, 200, 100}));
        ASSERT_TRUE(list.quads[i].texture);
        EXPECT_EQ(list.quads[i].texture->width(), Font::kAtlasSize);
    }
}

TEST_F(DrawListTest, ARawImageShowsItsUvRectangle) {
    GameObject* map = node("Map", nullptr, {640, 360}, {100, 100});
    auto* raw = map->addComponent<RawImage>();
    raw->texture = Texture::fromImage(Image(4, 4));
    raw->uvRect = UiRect{0.25f, 0.5f, 0.5f, 0.25f};
    const UiDrawList& list = ui().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    // Top-left corner: u = x, v counted from the top = 1 - (y + height).
    EXPECT_NEAR(list.quads[0].uv[0].x, 0.25f, 1e-6);
    // The rectangle spans 0.5 to 0.75 upwards, so its top is at 1 - 0.75 = 0.25 and its bottom at
    // 1 - 0.5 = 0.5.
    EXPECT_NEAR(list.quads[0].uv[0].y, 0.25f, 1e-6);
    EXPECT_NEAR(list.quads[0].uv[2].x, 0.75f, 1e-6);
    EXPECT_NEAR(list.quads[0].uv[2].y, 0.5f, 1e-6);
}

TEST(SpriteAtlasTest, EveryIconHasPaintAndFitsTheAtlas) {
    const SpriteAtlas& atlas = SpriteAtlas::shared();
    for (const char* name : {"round_button", "rounded_panel", "star", "coin", "arrow", "pedal",
                             "steering_wheel", "fuel_pump", "gear", "pause", "settings", "home",
                             "restart", "next", "lock", "check", "camera", "horn"}) {
        SCOPED_TRACE(name);
        Sprite s;
        ASSERT_TRUE(atlas.find(name, s));
        const Image& img = s.texture->image();
        // Turns the sprite's lower UV bounds into the pixel where its cell starts.
        int x0 = int(s.uvMin.x * img.width), y0 = int(s.uvMin.y * img.height);
        int covered = 0;
        for (int y = 0; y < SpriteAtlas::kCell; ++y)
            for (int x = 0; x < SpriteAtlas::kCell; ++x)
                covered += img.pixel(x0 + x, y0 + y)[3] > 128;
        // More than a twentieth of the cell must be mostly opaque, which catches an empty icon,
        // but not the whole cell, which catches a solid block.
        EXPECT_GT(covered, SpriteAtlas::kCell * SpriteAtlas::kCell / 20);
        EXPECT_LT(covered, SpriteAtlas::kCell * SpriteAtlas::kCell);
    }
    Sprite none;
    EXPECT_FALSE(atlas.find("no-such-icon", none));
}

}  // namespace
}  // namespace bd::test
