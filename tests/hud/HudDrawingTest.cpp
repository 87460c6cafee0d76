// The HUD drawn only where its images show, with its opaque pieces unblended, looks the same
// as every quad drawn whole and blended, on the first city's real dashboard and level canvas
// at 16:9, 20:9 and 4:3 (hud_drawn_*.png), while far fewer of its pixels are blended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "hud/CityPicturesFixture.h"

namespace bd::test {
namespace {

class HudDrawing : public CityPicturesFixture {
protected:
    // The same moment drawn again: the world does not move between two of these.
    Image draw(int w, int h) {
        render->drawFrame(w, h, &world.service<UiSystem>().buildDrawList());
        Image img;
        EXPECT_TRUE(render->readScreen(img));
        return img;
    }
};

TEST_F(HudDrawing, LooksTheSameWhileBlendingFewerPixels) {
    struct Shape {
        int width, height;
        const char* name;
    };
    run(3);  // the bus on the street, the gauges and the map up
    render->particlesPaused = true;
    for (const Shape& s :
         {Shape{1280, 720, "16x9"}, Shape{1600, 720, "20x9"}, Shape{960, 720, "4x3"}}) {
        SCOPED_TRACE(s.name);
        Screen::setSize(s.width, s.height);
        frame();  // the HUD laid out for this screen
        render->trimUi = false;
        draw(s.width, s.height);  // the mirror and the map drawn at this moment
        const Image plain = draw(s.width, s.height);
        const RenderStats plainStats = render->stats();
        render->trimUi = true;
        const Image trimmed = draw(s.width, s.height);
        const RenderStats trimmedStats = render->stats();
        EXPECT_TRUE(Screenshot::writePng(
            std::string(BD_BINARY_DIR) + "/hud_drawn_" + s.name + ".png", trimmed));

        ASSERT_EQ(plain.rgba.size(), trimmed.rgba.size());
        int largest = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < plain.rgba.size(); ++i) {
            const int d = std::abs(int(plain.rgba[i]) - int(trimmed.rgba[i]));
            largest = std::max(largest, d);
            differing += d > 2;
        }
        EXPECT_LE(largest, 8) << "no pixel changes visibly";
        EXPECT_LE(differing, plain.rgba.size() / 2000) << "only rounding at a few edges";

        // Everything was blended before; now the transparent margins are gone and the opaque
        // pieces are written as they are.
        EXPECT_EQ(plainStats.uiOpaquePixels, 0);
        EXPECT_GT(trimmedStats.uiOpaquePixels, 5000);
        EXPECT_LT(trimmedStats.uiBlendedPixels + trimmedStats.uiOpaquePixels,
                  plainStats.uiBlendedPixels * 0.97)
            << "the transparent margins are left out";
        EXPECT_LT(trimmedStats.uiBlendedPixels, plainStats.uiBlendedPixels * 0.95)
            << "blended before " << plainStats.uiBlendedPixels << ", now "
            << trimmedStats.uiBlendedPixels << " (opaque " << trimmedStats.uiOpaquePixels << ")";
    }
}

}  // namespace
}  // namespace bd::test
