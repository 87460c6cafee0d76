// The gauge widgets: needles, sliding markers, the G ball, digit drums, the compass tape and
// fill copying, each driven through its value setter.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/ArrowIndicator.h"
#include "hud/CircleIndicator.h"
#include "hud/CompassBar.h"
#include "hud/NeedleIndicator.h"
#include "hud/NumberFormat.h"
#include "hud/PointerIndicator.h"
#include "hud/RollDigitIndicator.h"
#include "hud/UpdateFill.h"
#include "platform/core/World.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace bd {
namespace {

// Checks dashboard widgets by giving them a value and reading back the angle, position, texture
// offset or text that results. The fixture builds each widget and the element it moves as separate
// objects in one world, so a test can watch the moved part on its own. A typical test sets the
// limits and targets first, then calls the setter, since the limits take part in that call. Some
// widgets also pass their input on to a second one, or apply a stored value again on being
// enabled, and those paths are followed through both objects.
class GaugeWidgetTest : public ::testing::Test {
protected:
    // The object is already active here, so T is enabled before the test can fill in its fields. A
    // test that needs fields set before enabling builds its object inactive by hand, as the
    // compass test does.
    template <class T>
    T* widget(const char* name) {
        GameObject* o = world.createObject(name);
        o->addComponent<RectTransform>();
        return o->addComponent<T>();
    }
    RectTransform* element(const char* name) {
        return world.createObject(name)->addComponent<RectTransform>();
    }
    Text* text(const char* name) {
        GameObject* o = world.createObject(name);
        o->addComponent<RectTransform>();
        return o->addComponent<Text>();
    }
    // Brings 270 back to -90, so expectations can use signed angles. A half turn may read as 180
    // or just above -180 after rounding, so compare its magnitude.
    static float zAngle(RectTransform* rt) {
        // Local z angle in -180..180.
        float z = rt->gameObject().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    World world;
};

// The zeros in a format set a minimum number of digits: 1234 keeps all four under "000", and the
// minus sign of -005 is not counted among them. The width pads with spaces on the left and does
// count the sign, so -42.6 at width 5 gives two spaces and "-43". A value that rounds to zero
// loses its sign, and NaN and infinity show as 0.
TEST(NumberFormatTest, FormatsRoundHalfAwayFromZeroAndPad) {
    struct Case {
        float value;
        const char* format;
        int width;
        const char* shown;
    } cases[] = {
        {7, "000", 0, "007"},         {2, "000", 0, "002"},      {1234, "000", 0, "1234"},
        {-5, "000", 0, "-005"},       {2.5f, "0", 0, "3"},       {-2.5f, "0", 0, "-3"},
        {-0.3f, "0", 0, "0"},         {42.4f, "0", 5, "   42"},  {-42.6f, "0", 5, "  -43"},
        {799.5f, "##0", 0, "800"},    {0.25f, "0.0", 3, "0.3"},  {-0.25f, "0.0", 0, "-0.3"},
        {0.04f, "0.0", 3, "0.0"},     {NAN, "0", 0, "0"},        {INFINITY, "##0", 0, "0"},
        {12.34f, "##0.0", 0, "12.3"}, {1.0f, "0.0", 5, "  1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.format, c.width), c.shown)
            << c.value << " as " << c.format;
    }
}

// The expected angles fit a turn of -360 degrees per unit, cut off at the two limits whichever is
// the larger. An input of 2 asks for -720 and stops at -210; -1 asks for 360 and stops at 30.
// Swapping the limits therefore does not reverse the direction of turn.
TEST_F(GaugeWidgetTest, PointerWithDefaultsTurnsAndClampsEitherOrder) {
    struct Case {
        float minAngle, maxAngle, input, angle;
    } cases[] = {
        {0, -360, 0.5f, -180},  {0, -360, 1.2f, -360},  {0, -360, -0.1f, 0},
        {30, -210, 2.0f, -210}, {-210, 30, 2.0f, -210}, {30, -210, -1.0f, 30},
        {-210, 30, -1.0f, 30},
    };
    for (const Case& c : cases) {
        auto* p = widget<PointerIndicator>("Pointer");
        p->pointer = element("Needle");
        p->minAngle = c.minAngle;
        p->maxAngle = c.maxAngle;
        p->setValue(c.input);
        EXPECT_FLOAT_EQ(p->currentAngle, c.angle)
            << c.minAngle << ".." << c.maxAngle << " <- " << c.input;
    }
    auto* p = widget<PointerIndicator>("Shown");
    p->pointer = element("Needle");
    p->valueTxt = text("Value");
    p->setValue(0.25f);
    EXPECT_NEAR(zAngle(p->pointer.get()), -90, 1e-3);
    EXPECT_EQ(p->valueTxt->text, "000");  // 0.25 rounds to 0
}

// The factor comes before the offset: 0.2 * 2 + 0.1 = 0.5, where the other order would give 0.6.
// The second widget's rawValue tells which of the two numbers was handed on.
TEST_F(GaugeWidgetTest, PointerChainPassesProcessedOrRawValue) {
    for (bool raw : {false, true}) {
        auto* first = widget<PointerIndicator>("First");
        auto* second = widget<PointerIndicator>("Second");
        first->factorValue = 2;
        first->valueOffSet = 0.1f;
        first->sendValueTo = true;
        first->sendRaw = raw;
        first->toPointer = second;
        first->setValue(0.2f);
        EXPECT_FLOAT_EQ(first->value, 0.5f);
        EXPECT_FLOAT_EQ(second->rawValue, raw ? 0.2f : 0.5f);
    }
    // A chain that leads back into itself stops instead of running for ever.
    auto* a = widget<PointerIndicator>("A");
    auto* b = widget<PointerIndicator>("B");
    a->sendValueTo = b->sendValueTo = true;
    a->toPointer = b;
    b->toPointer = a;
    // This call has to return: unguarded, a and b would call each other until the stack ran out.
    a->setValue(0.5f);
    EXPECT_FLOAT_EQ(b->rawValue, 0.5f);
}

TEST_F(GaugeWidgetTest, NeedleStopsAtItsRangeAndShowsItsValue) {
    auto* n = widget<NeedleIndicator>("Needle");
    n->needle = element("Hand");
    n->valueTxt = text("Value");
    // At 90 degrees per unit this asks for 180 and stops at 90. The text still shows the 2 that
    // came in, not a value cut to match the needle.
    n->setValue(2);
    EXPECT_FLOAT_EQ(n->currentAngle, 90);
    EXPECT_EQ(n->valueTxt->text, "002");
    n->setValue(-0.5f);
    EXPECT_FLOAT_EQ(n->currentAngle, -45);
    EXPECT_NEAR(zAngle(n->needle.get()), -45, 1e-3);
    // While inactive the widget ignores input: 1 would otherwise move the needle from -45 to 90.
    n->isActive = false;
    n->setValue(1);
    EXPECT_FLOAT_EQ(n->currentAngle, -45);
}

// Full input of 100 maps to 115 units of travel, so 50 gives 57.5, and 300 is held at 115. The
// marker's y of 7 must survive while moveY is off, because the layout placed it there.
TEST_F(GaugeWidgetTest, ArrowSlidesWithinItsTravel) {
    auto* a = widget<ArrowIndicator>("Arrow");
    a->arrow = element("Marker");
    a->arrow->anchoredPosition = {3, 7};
    struct Case {
        float input, x;
    } cases[] = {{100, 115}, {-100, -115}, {50, 57.5f}, {300, 115}, {-300, -115}};
    for (const Case& c : cases) {
        a->setValue(c.input);
        EXPECT_FLOAT_EQ(a->arrow->anchoredPosition.x, c.x) << c.input;
        EXPECT_FLOAT_EQ(a->arrow->anchoredPosition.y, 7);
    }
    a->moveY = true;
    a->setValue(20);
    EXPECT_FLOAT_EQ(a->arrow->anchoredPosition.y, 23);
    // A range of zero width gives no number: the marker stays where it is.
    a->minValue = a->maxValue = 0;
    // Dividing by the empty range would give NaN, which would then stick in the layout. The 23
    // left by the input of 20 (20 * 1.15) must remain.
    a->setValue(0);
    EXPECT_FLOAT_EQ(a->arrow->anchoredPosition.x, 23);
}

// One unit moves the ball 80. The input (0.8, 0.8) asks for (64, 64), about 90.5 from the centre,
// so the circle pulls it back along the same direction to 80 / sqrt(2) = 56.5685 on each axis. The
// square limits each axis by itself: (2, -0.5) asks for (160, -40) and only x is cut. With neither
// clamp the ball may leave the dial.
TEST_F(GaugeWidgetTest, CircleBallOnTheRimOrInTheSquare) {
    struct Case {
        bool circle, square;
        Vec2 input, at;
    } cases[] = {
        {true, false, {0.8f, 0.8f}, {56.5685f, 56.5685f}},
        {false, true, {0.8f, 0.8f}, {64, 64}},
        {false, true, {2, -0.5f}, {80, -40}},
        {false, false, {2, 0}, {160, 0}},
        {true, false, {0.5f, 0}, {40, 0}},
    };
    for (const Case& c : cases) {
        auto* ci = widget<CircleIndicator>("G");
        ci->ball = element("Ball");
        ci->clampCircle = c.circle;
        ci->clampSquare = c.square;
        ci->setValue(c.input);
        EXPECT_NEAR(ci->ball->anchoredPosition.x, c.at.x, 1e-3);
        EXPECT_NEAR(ci->ball->anchoredPosition.y, c.at.y, 1e-3);
    }
}

class RollDigitTest : public GaugeWidgetTest {
protected:
    // The image shows a tenth of the strip's height, one digit, so a digit d sits at offset d /
    // 10. The factor picks the decimal place: 1 for ones, 0.1 for tens.
    RollDigitIndicator* drum(const char* name, float factor) {
        GameObject* o = world.createObject(name);
        o->addComponent<RectTransform>();
        auto* raw = o->addComponent<RawImage>();
        raw->uvRect = {0, 0, 1, 0.1f};
        auto* r = o->addComponent<RollDigitIndicator>();
        r->rawImg = raw;
        r->factor = factor;
        return r;
    }
};

TEST_F(RollDigitTest, StepDrumShowsItsDigitAndTheTensDrumItsOwn) {
    RollDigitIndicator* ones = drum("Ones", 1);
    RollDigitIndicator* tens = drum("Tens", 0.1f);
    ones->sendValueToNext = true;
    // The tens drum needs the whole 37.6, not the 7 shown here: 37.6 * 0.1 = 3.76, from which it
    // takes its own digit 3.
    ones->sendRaw = true;
    ones->nextDigit = tens;
    ones->setValue(37.6f);
    EXPECT_FLOAT_EQ(ones->value, 7);
    EXPECT_NEAR(ones->fraction, 0.7f, 1e-5);
    EXPECT_NEAR(ones->rawImg->uvRect.y, 0.7f, 1e-5);
    EXPECT_FLOAT_EQ(tens->value, 3);
    EXPECT_NEAR(tens->rawImg->uvRect.y, 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(tens->rollOverFactor, 0);
}

TEST_F(RollDigitTest, ContinuousDrumRollsTheNextOneOverInItsLastTenth) {
    RollDigitIndicator* ones = drum("Ones", 1);
    RollDigitIndicator* tens = drum("Tens", 0.1f);
    ones->continuousMode = true;
    ones->sendValueToNext = true;
    ones->sendRaw = true;
    ones->nextDigit = tens;
    // The ones drum is halfway between 9 and 0, so the tens drum gets a roll-over of 0.5 and
    // stands at (0 + 0.5) / 10 = 0.05. At 8.5 the last digit is not yet reached and the tens drum
    // stays still.
    ones->setValue(9.5f);
    EXPECT_NEAR(tens->rollOverFactor, 0.5f, 1e-4);
    EXPECT_NEAR(tens->rawImg->uvRect.y, 0.05f, 1e-4);  // halfway from 0 towards 1
    ones->setValue(8.5f);
    EXPECT_FLOAT_EQ(tens->rollOverFactor, 0);
    EXPECT_NEAR(ones->rawImg->uvRect.y, 0.85f, 1e-4);
}

TEST_F(RollDigitTest, StartsFromTheDesignedImagePositionAndScrollsSideways) {
    GameObject* o = world.createObject("Drum");
    o->setActive(false);
    auto* raw = o->addComponent<RawImage>();
    raw->uvRect = {0.2f, 0.05f, 0.1f, 1};
    auto* r = o->addComponent<RollDigitIndicator>();
    r->rawImg = raw;
    r->moveX = true;
    r->moveY = false;
    // Set while inactive, this acts as the last input when the drum is enabled. If the start were
    // recorded after that refresh, startX would be 0.5 instead of 0.2 and later offsets would
    // build on it.
    r->rawValue = 3;
    o->setActive(true);  // recorded first, then refreshed with the last input
    EXPECT_FLOAT_EQ(r->startX, 0.2f);
    EXPECT_NEAR(raw->uvRect.x, 0.5f, 1e-5);
    r->setValue(4);
    EXPECT_NEAR(raw->uvRect.x, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(raw->uvRect.y, 0.05f);
    r->setValue(-3);  // the remainder keeps the dividend's sign; the offset does not
    EXPECT_NEAR(raw->uvRect.x, 0.5f, 1e-5);
}

TEST_F(GaugeWidgetTest, CompassTapeScrollsAndShowsPositiveHeadings) {
    GameObject* o = world.createObject("Tape");
    o->setActive(false);
    o->addComponent<RectTransform>();
    auto* raw = o->addComponent<RawImage>();
    raw->uvRect = {0.1f, 0, 0.25f, 1};
    auto* bar = o->addComponent<CompassBar>();
    bar->rawImg = raw;
    bar->headingTxt = text("Heading");
    o->setActive(true);
    EXPECT_FLOAT_EQ(bar->startWidth, 0.25f);
    EXPECT_FLOAT_EQ(raw->uvRect.x, 0.1f);  // heading 0 where the tape was designed
    // The text wraps to 270 but the tape follows the signed heading: 0.1 - 90 / 360 = -0.15.
    // Likewise 180 gives 0.1 + 0.5 = 0.6.
    bar->setValue(-90);
    EXPECT_EQ(bar->headingTxt->text, "270");
    EXPECT_NEAR(raw->uvRect.x, 0.1f - 0.25f, 1e-5);
    bar->setValue(180);
    EXPECT_EQ(bar->headingTxt->text, "180");
    EXPECT_NEAR(raw->uvRect.x, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(raw->uvRect.width, 0.25f);
}

TEST_F(GaugeWidgetTest, FillCopiesIntoSlidersAndFillsTheFillWinning) {
    GameObject* o = world.createObject("Copy");
    auto* from = o->addComponent<Slider>();
    from->setValue(0.3f);
    auto* fill = world.createObject("Source")->addComponent<UiImage>();
    fill->fillAmount = 0.6f;
    auto* toSlider = world.createObject("To")->addComponent<Slider>();
    auto* toFill = world.createObject("ToFill")->addComponent<UiImage>();
    auto* copy = o->addComponent<UpdateFill>();
    copy->fromSlider = from;
    // The null entry must be skipped without stopping the copy to the other targets.
    copy->toSliders = {toSlider, nullptr};
    copy->toFills = {toFill};
    copy->updateFill();
    EXPECT_FLOAT_EQ(toSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(toFill->fillAmount, 0.3f);
    // The slider source stays set at 0.3, so reading 0.6 shows that the fill takes precedence.
    copy->fromFill = fill;
    copy->updateFill();
    EXPECT_FLOAT_EQ(toSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(toFill->fillAmount, 0.6f);
    fill->fillAmount = 0.9f;  // copied every frame by default
    world.runFrame(0.02);
    EXPECT_FLOAT_EQ(toFill->fillAmount, 0.9f);
}

TEST_F(GaugeWidgetTest, RefreshOnEnableReappliesTheStoredValue) {
    auto* p = widget<PointerIndicator>("Pointer");
    p->pointer = element("Needle");
    p->setValue(0.5f);
    // Turns the needle away behind the widget's back, so only a refresh on enabling can bring back
    // the half turn.
    p->pointer->gameObject().setLocalEulerAngles({0, 0, 0});
    p->gameObject().setActive(false);
    p->gameObject().setActive(true);
    EXPECT_NEAR(std::fabs(zAngle(p->pointer.get())), 180, 1e-3);
    auto* a = widget<ArrowIndicator>("Arrow");
    a->valueFactor = 2;
    // Stores 10 * 2 = 20. Enabling feeds that stored result through the setter again, giving 40,
    // so a factor other than 1 compounds with each enabling.
    a->setValue(10);
    a->gameObject().setActive(false);
    a->gameObject().setActive(true);
    EXPECT_FLOAT_EQ(a->value, 40);  // the factor applies once more
}

}  // namespace
}  // namespace bd
