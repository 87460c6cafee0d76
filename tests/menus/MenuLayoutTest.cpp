// The menu screens at the shapes players hold, from a small phone to a tablet, with the real
// scenes and templates: every button that can be pressed is inside the screen, nothing drawn
// after it covers it or its labels, and the locked levels and chapters look locked.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "support/ScreenLayoutCheck.h"

namespace bd::test {
namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{800, 480}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};

class MenuLayoutTest : public MenuFixture {
protected:
    ~MenuLayoutTest() override { Screen::setSize(1280, 720); }

    // The faults of every control under the canvas at every size, one frame after the resize.
    std::string faultsAtEverySize(const GameObject* within = nullptr) {
        std::string all;
        for (const ScreenSize& s : kScreens) {
            Screen::setSize(s.width, s.height);
            frames(1);
            for (const std::string& f : controlLayoutFaults(world, within, false))
                all += sizeName() + ": " + f + "\n";
        }
        Screen::setSize(1280, 720);
        frames(1);
        return all;
    }
};

TEST_F(MenuLayoutTest, TheVehicleScreensCardsAndDriveFit) {
    open("BusSelect");
    ASSERT_TRUE(shown("Panel/PlayButton"));
    EXPECT_EQ(faultsAtEverySize(), "");
    open("VehicleMenu");  // the title screen's showroom
    ASSERT_TRUE(shown("GarageButton"));
    EXPECT_EQ(faultsAtEverySize(), "");
}

TEST_F(MenuLayoutTest, TheVehicleScreensPurchaseQuestionFits) {
    store().setInt("TotalCoins", 5000);
    open("BusSelect");
    click("Panel/Buses/Bus2");  // a bus the player does not own
    GameObject* dialog = node("Panel/ConfirmationDialog");
    ASSERT_TRUE(dialog && dialog->activeInHierarchy());
    EXPECT_EQ(faultsAtEverySize(dialog), "");
}

TEST_F(MenuLayoutTest, LevelSelectsChaptersAndLevelsFit) {
    store().setInt("LevelUnlocked_L1", 1);
    store().setInt("LevelUnlocked_L2", 1);
    store().setInt("LevelStars_L1", 3);
    open("LevelMenu");
    EXPECT_EQ(faultsAtEverySize(), "");  // chapter 2 and 3 are locked and show their lock
    click("ChapterPanel/ChapterButton_1");
    ASSERT_TRUE(shown("LevelPanel"));
    EXPECT_EQ(faultsAtEverySize(node("LevelPanel")), "");
}

TEST_F(MenuLayoutTest, LockedLevelsAndChaptersLookLocked) {
    store().setInt("LevelUnlocked_L1", 1);
    open("LevelMenu");
    // A locked chapter is shaded and shows its lock; an open one shows neither.
    EXPECT_TRUE(shown("ChapterPanel/ChapterButton_2/DisabledImage/Lock"));
    EXPECT_FALSE(shown("ChapterPanel/ChapterButton_1/DisabledImage"));
    click("ChapterPanel/ChapterButton_1");
    const std::string open = "LevelPanel/LevelButtons/LevelButton_1";
    const std::string locked = "LevelPanel/LevelButtons/LevelButton_2";
    // The locked level is shaded all over, under its lock, and its number is dimmed; the
    // open one is not.
    GameObject* shade = node(locked + "/LockedImage");
    ASSERT_TRUE(shade && shade->activeInHierarchy());
    UiImage* shadeImage = shade->getComponent<UiImage>();
    ASSERT_NE(shadeImage, nullptr);
    EXPECT_GT(shadeImage->color.a, 0.4f);
    const UiRect button = node(locked)->getComponent<RectTransform>()->windowRect();
    const UiRect covered = shade->getComponent<RectTransform>()->windowRect();
    EXPECT_GE(covered.width * covered.height, 0.9f * button.width * button.height);
    EXPECT_TRUE(shown(locked + "/LockedImage/Lock"));
    EXPECT_FALSE(shown(open + "/LockedImage"));
}

}  // namespace
}  // namespace bd::test
