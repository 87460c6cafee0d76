// Pictures of level 1's briefing and of a first-drive hint in the first city, drawn by the
// offscreen renderer at three screen shapes and written next to the test programs
// (briefing_*.png, hint_*.png) for a look; their texts are checked to fit and to lie clear of
// the dashboard. A missing offscreen OpenGL context is a failure.
#include <gtest/gtest.h>

#include "hud/CityPicturesFixture.h"
#include "level/FirstDriveHints.h"
#include "level/LevelBriefing.h"
#include "support/ScreenLayoutCheck.h"

namespace bd::test {
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};
const Shape kShapes[] = {{"16x9", 1280, 720}, {"20x9", 2400, 1080}, {"4x3", 1024, 768}};

// The city as CityPicturesFixture draws it, but started as a player's run: the level waits
// under its briefing.
class BriefingPicturesTest : public CityPicturesFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();  // opens the test's own save store: store nothing before it
        LevelBriefing::setEnabled(true);
        for (const char* h : {"Pedals", "Stop", "Boarding", "Parking"})
            SaveStore::instance().setInt(FirstDriveHints::storeKey(h), 0);
        SaveStore::instance().save();
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        loadCity(0, 1, false);
        for (int i = 0; i < 60 * 20 && level->gameState != GameState::Startup; ++i) frame();
        ASSERT_EQ(level->gameState, GameState::Startup);
        bus = level->bus.get();
        gui = bus->automotiveGUI.get();
        render = &world.service<RenderWorld>();
        render->setBackend(offscreen()->createBackend());
        render->readBackRenderTargets = true;
        run(1);
    }
    void TearDown() override {
        LevelBriefing::setEnabled(false);
        CityPicturesFixture::TearDown();
    }

    GameObject* canvasNode(const std::string& path) const { return level->getCanvas()->find(path); }
    // The text's lines fit its box at the size it is drawn.
    void expectFits(const std::string& path) {
        GameObject* o = canvasNode(path);
        Text* t = o->getComponent<Text>();
        int used = t->fontSize;
        const TextLayout lay = t->layoutFor(UiLayout::of(*o), &used);
        EXPECT_LE(lay.height, UiLayout::of(*o).rectSize.y + 0.5f) << path << " overflows";
        EXPECT_GE(used, 16) << path << " is drawn too small to read";
    }
};

TEST_F(BriefingPicturesTest, TheBriefingAndAHintReadClearlyAtEveryShape) {
    ASSERT_TRUE(canvasNode("MessageDialog")->activeInHierarchy());
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        shoot(std::string("briefing_") + s.name + ".png", s.width, s.height);
        expectFits("MessageDialog/Text");
    }
    Screen::setSize(1280, 720);
    tap("Return");
    // The first hint, then the longest, where the nearest stop is.
    for (int i = 0;
         i < 60 * 20 &&
         level->getCanvas()->find("Feedback/Text")->getComponent<Text>()->text.find("nearest") ==
             std::string::npos;
         ++i)
        frame();
    ASSERT_TRUE(canvasNode("Feedback")->activeInHierarchy());
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        shoot(std::string("hint_") + s.name + ".png", s.width, s.height);
        expectFits("Feedback/Text");
        const auto faults = readableFaults(world, canvasNode("Feedback"));
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
    }
}

}  // namespace
}  // namespace bd::test
