// The dashboard artwork painted by code: each picture has ink where a driver expects it.
#include <gtest/gtest.h>

#include <string>

#include "hud/GaugeArt.h"
#include "platform/core/World.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiImage.h"

namespace bd {
namespace {

// Mean alpha (0..1) over a box of the picture, top-left origin.
float ink(const Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            sum += img.pixel(x, y)[3];
            ++n;
        }
    }
    return n ? float(sum / n / 255) : 0;
}

class GaugeArtTest : public ::testing::Test {
protected:
    GaugeArt* art(GaugeArtKind kind, bool raw = false) {
        GameObject* o = world.createObject("Art");
        o->setActive(false);
        if (raw) {
            o->addComponent<RawImage>();
        } else {
            o->addComponent<UiImage>();
        }
        auto* a = o->addComponent<GaugeArt>();
        a->kind = kind;
        return a;
    }
    void save(const Image& img, const char* name) {
        Screenshot::writePng(std::string(BD_BINARY_DIR) + "/hud_art_" + name + ".png", img);
    }
    World world;
};

TEST_F(GaugeArtTest, DialTicksLieWhereTheNeedleWillPoint) {
    GaugeArt* a = art(GaugeArtKind::Dial);
    a->background = Color::rgb(0.1f, 0.1f, 0.1f, 1);
    a->gameObject().setActive(true);
    ASSERT_TRUE(a->texture);
    UiImage* img = a->getComponent<UiImage>();
    EXPECT_EQ(img->sprite.texture, a->texture);
    const Image& pic = a->texture->image();
    save(pic, "dial");
    // A bright tick at the start (lower left, 135 degrees) and at the end (lower right).
    auto tickBrightness = [&](float degrees) {
        const float r = 0.42f * pic.width;
        const float rad = degrees * kDeg2Rad;
        const int x = int(pic.width / 2 - std::sin(rad) * r);
        const int y = int(pic.height / 2 - std::cos(rad) * r);
        return pic.pixel(x, y)[0] / 255.0f;
    };
    EXPECT_GT(tickBrightness(135), 0.8f);
    EXPECT_GT(tickBrightness(-135), 0.8f);
    EXPECT_GT(tickBrightness(0), 0.8f);    // 50 at the top
    EXPECT_LT(tickBrightness(180), 0.3f);  // nothing at the bottom gap
}

TEST_F(GaugeArtTest, DigitStripHasOneDigitPerTenthAndTheTapeItsMarks) {
    GaugeArt* digits = art(GaugeArtKind::DigitStrip, true);
    digits->size = 48;
    digits->gameObject().setActive(true);
    const Image& strip = digits->texture->image();
    save(strip, "digits");
    ASSERT_EQ(strip.height, 480);
    for (int d = 0; d < 10; ++d) {
        const int top = 480 - (d + 1) * 48;  // digit 0 at the bottom
        EXPECT_GT(ink(strip, 0, top + 10, strip.width, top + 38), 0.1f) << d;
    }
    EXPECT_EQ(digits->getComponent<RawImage>()->texture, digits->texture);
    // Rolling from 9 to 0 the drum shows the strip's 0 again above its 9.
    EXPECT_TRUE(digits->texture->repeat);

    GaugeArt* tape = art(GaugeArtKind::CompassTape, true);
    tape->size = 64;
    tape->gameObject().setActive(true);
    const Image& t = tape->texture->image();
    save(t, "compass");
    EXPECT_EQ(t.width, 3 * 1024);
    const int north = 1024;  // heading 0 at a third of the tape
    EXPECT_GT(t.pixel(north, 63)[3], 200);
    EXPECT_GT(t.pixel(north, 50)[3], 200);     // the long mark
    EXPECT_LT(t.pixel(north + 7, 50)[3], 50);  // and nothing beside it
}

TEST_F(GaugeArtTest, NeedleBallRingAndLampSymbolsArePainted) {
    for (GaugeArtKind k :
         {GaugeArtKind::Needle, GaugeArtKind::Ball, GaugeArtKind::Ring, GaugeArtKind::Headlight,
          GaugeArtKind::Temperature, GaugeArtKind::CompassCard}) {
        GaugeArt* a = art(k);
        a->size = 128;
        a->gameObject().setActive(true);
        const Image& pic = a->texture->image();
        save(pic, ("kind" + std::to_string(int(k))).c_str());
        EXPECT_GT(ink(pic, 0, 0, pic.width, pic.height), 0.05f) << int(k);
        EXPECT_LT(ink(pic, 0, 0, pic.width, pic.height), 0.9f) << int(k);
    }
}

}  // namespace
}  // namespace bd
