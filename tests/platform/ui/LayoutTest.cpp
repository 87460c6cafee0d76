/*
 * Checks how anchors, pivots, sizes and canvas scaling turn into rectangles on the screen. The
 * tests set up RectTransforms under the fixture's canvas, change the screen size, rotation or
 * scale, and read the result back at once. windowRect() answers in window pixels with y down,
 * while getWorldCorners() and screenCenter() answer with y up, so the two kinds of expected value
 * must not be mixed.
 */
#include <cmath>

#include "UiFixture.h"

namespace bd::test {
namespace {

class LayoutTest : public UiFixture {};

struct ScreenCase {
    int width, height;
    float scale;  // expected canvas scale
};

TEST_F(LayoutTest, AnchorsFollowTheScreenAndTheCanvasScales) {
    // A 200x100 box pinned 10 units from the top-right corner, and a bar stretched along the
    // bottom with 20 units of margin on each side.
    GameObject* corner = world.createObject("Corner", canvasObj);
    auto* c = corner->addComponent<RectTransform>();
    c->anchorMin = c->anchorMax = {1, 1};
    // With anchors and pivot all at the top-right, the offset of -10 is the gap between the two
    // corners, whatever the box's size.
    c->pivot = {1, 1};
    c->sizeDelta = {200, 100};
    c->anchoredPosition = {-10, -10};
    GameObject* bar = world.createObject("Bar", canvasObj);
    auto* b = bar->addComponent<RectTransform>();
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 0};
    b->pivot = {0.5f, 0};
    // Between stretched anchors the size is added to the parent's width: 1280 - 40 = 1240, and the
    // centred pivot leaves 20 on each side.
    b->sizeDelta = {-40, 50};

    const ScreenCase cases[] = {
        {1280, 720, 1.0f},
        {2560, 1440, 2.0f},
        {1920, 720, std::sqrt(1.5f)},  // wider: half way (in log terms) between 1 and 1.5
    };
    for (const ScreenCase& sc : cases) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        // No frame runs between the resize and the reads, so scale and rectangles must already
        // follow the new size.
        Screen::setSize(sc.width, sc.height);
        EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4);
        UiRect r = c->windowRect();
        EXPECT_NEAR(r.right(), sc.width - 10 * sc.scale, 1e-3);
        EXPECT_NEAR(r.y, 10 * sc.scale, 1e-3);
        EXPECT_NEAR(r.width, 200 * sc.scale, 1e-3);
        EXPECT_NEAR(r.height, 100 * sc.scale, 1e-3);
        UiRect br = b->windowRect();
        EXPECT_NEAR(br.x, 20 * sc.scale, 1e-3);
        EXPECT_NEAR(br.right(), sc.width - 20 * sc.scale, 1e-3);
        EXPECT_NEAR(br.bottom(), sc.height, 1e-3);
        EXPECT_NEAR(br.height, 50 * sc.scale, 1e-3);
    }
}

TEST_F(LayoutTest, AnExpandingCanvasKeepsItsWholeReferenceAreaOnEveryScreen) {
    // Expanding takes the smaller of the two ratios to 1280x720. For 800x480 these are 0.625 and
    // 0.667, so the scale is 0.625 and the canvas is 800 / 0.625 = 1280 by 480 / 0.625 = 768
    // units.
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    const struct {
        int width, height;
        float scale;
        Vec2 size;  // the canvas area in its units
    } cases[] = {
        {1280, 720, 1.0f, {1280, 720}},        {800, 480, 0.625f, {1280, 768}},
        {2400, 1080, 1.5f, {1600, 720}},       {2048, 1536, 1.6f, {1280, 960}},
        {720, 1280, 0.5625f, {1280, 2275.5f}},
    };
    for (const auto& sc : cases) {
        SCOPED_TRACE(testing::Message() << sc.width << "x" << sc.height);
        Screen::setSize(sc.width, sc.height);
        EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4);
        EXPECT_NEAR(canvas->size().x, sc.size.x, 0.5);
        // The tolerance of half a unit covers rounded values such as 1280 / 0.5625 = 2275.56.
        EXPECT_NEAR(canvas->size().y, sc.size.y, 0.5);
    }
}

TEST_F(LayoutTest, WorldCornersTurnWithTheObjectAndAreScreenPixels) {
    GameObject* wheel = node("Wheel", nullptr, {300, 200}, {100, 40});
    Vec3 corners[4];
    wheel->getComponent<RectTransform>()->getWorldCorners(corners);
    // Bottom-left, top-left, top-right, bottom-right; y up.
    EXPECT_NEAR(corners[0].x, 250, 1e-3);
    EXPECT_NEAR(corners[0].y, 180, 1e-3);
    EXPECT_NEAR(corners[2].x, 350, 1e-3);
    EXPECT_NEAR(corners[2].y, 220, 1e-3);
    EXPECT_EQ(worldToScreenPoint(corners[2]), Vec2(corners[2].x, corners[2].y));

    // Turned 90 degrees clockwise on screen: the bottom-left corner goes to the top-left.
    wheel->setLocalEulerAngles({0, 0, -90});
    wheel->getComponent<RectTransform>()->getWorldCorners(corners);
    // The corner's offset from the centre, (-50, -20), turns into (-20, 50), which gives (280,
    // 250).
    EXPECT_NEAR(corners[0].x, 280, 1e-3);
    EXPECT_NEAR(corners[0].y, 250, 1e-3);
    EXPECT_NEAR(corners[2].x, 320, 1e-3);
    EXPECT_NEAR(corners[2].y, 150, 1e-3);
    // The turn is about the middle of the object, so the centre stays put.
    Vec2 centre = wheel->getComponent<RectTransform>()->screenCenter();
    EXPECT_NEAR(centre.x, 300, 1e-3);
    EXPECT_NEAR(centre.y, 200, 1e-3);
}

TEST_F(LayoutTest, ChildrenArePlacedInsideTheirParent) {
    GameObject* panel = node("Panel", nullptr, {640, 360}, {400, 200});
    GameObject* child = world.createObject("Child", panel);
    auto* rt = child->addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    // The panel covers x 440 to 840 and y 260 to 460 from either edge of the screen. The child
    // takes its left half at full height, since a zero size adds nothing to the anchored area.
    UiRect r = rt->windowRect();
    EXPECT_NEAR(r.x, 440, 1e-3);
    EXPECT_NEAR(r.y, 260, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 200, 1e-3);
    // Scaling the panel scales its children about the panel's pivot.
    panel->setLocalScale({0.5f, 0.5f, 1});
    r = rt->windowRect();
    // The pivot is at x 640 and the left edge was 200 away; at half scale it is 100 away, at 540.
    EXPECT_NEAR(r.x, 540, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
}

}  // namespace
}  // namespace bd::test
