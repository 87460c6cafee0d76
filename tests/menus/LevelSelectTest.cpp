// Level select on the real "LevelMenu" scene: which chapters and levels open, the star rows,
// clicks on locked and open levels, short chapters, the close buttons, rating, and the
// keyboard and gamepad.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/ChapterButton.h"
#include "menus/LevelButton.h"
#include "menus/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/ui/RectTransform.h"

namespace bd::test {
namespace {

// The button numbers taken by these helpers are positions in the panel, 1 to 15, and not level
// numbers: position 1 is level 1 in chapter 1 but level 31 in chapter 3. Stored keys such as
// LevelUnlocked_L31 use the level number.
class LevelSelectTest : public MenuFixture {
protected:
    std::string levelButton(int k) {
        return "LevelPanel/LevelButtons/LevelButton_" + std::to_string(k);
    }
    // Reads the lock from the overlay on the button, so it checks what the player sees and not
    // what the store holds.
    bool chapterLocked(int c) {
        return shown("ChapterPanel/ChapterButton_" + std::to_string(c) + "/DisabledImage");
    }
    LevelButton* level(int k) {
        GameObject* o = node(levelButton(k));
        return o ? o->getComponent<LevelButton>() : nullptr;
    }
    // Counts the filled Image inside each of the three star nodes. A row of empty stars therefore
    // gives 0 although the star nodes themselves are shown.
    int starsShown(int k) {
        int n = 0;
        for (const char* s : {"1", "2", "3"}) n += shown(levelButton(k) + "/Stars/" + s + "/Image");
        return n;
    }
    void openChapter(int c) { click("ChapterPanel/ChapterButton_" + std::to_string(c)); }
};

TEST_F(LevelSelectTest, FreshInstallOpensOnlyTheFirstChapterAndItsFirstLevel) {
    open("LevelMenu");
    // The default is 0, so reading 1 proves the unlock was really stored by the time the menu is
    // open.
    EXPECT_EQ(store().getInt("LevelUnlocked_L1", 0), 1);
    EXPECT_FALSE(chapterLocked(1));
    EXPECT_TRUE(chapterLocked(2));
    EXPECT_TRUE(chapterLocked(3));
    EXPECT_TRUE(shown("ChapterPanel"));
    EXPECT_FALSE(shown("LevelPanel"));
    EXPECT_FALSE(shown("LoadingImage"));

    openChapter(2);  // locked: nothing opens
    EXPECT_FALSE(shown("LevelPanel"));

    openChapter(1);
    ASSERT_TRUE(shown("LevelPanel"));
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(textOf(levelButton(k) + "/Text"), std::to_string(k));
        // The lock flag, the lock overlay and the star row must agree on each button: only level 1
        // is open, so it alone has stars and no overlay.
        EXPECT_EQ(level(k)->locked, k != 1);
        EXPECT_EQ(shown(levelButton(k) + "/LockedImage"), k != 1);
        EXPECT_EQ(shown(levelButton(k) + "/Stars"), k == 1);
        EXPECT_EQ(level(k)->levelName, "City1");
    }
}

// The key of a chapter's first level decides, here 16 for chapter 2 and 31 for chapter 3. Earlier
// chapters don't matter, so 3 can be open while 2 stays locked.
TEST_F(LevelSelectTest, AChapterOpensOnceItsFirstLevelIsUnlocked) {
    store().setInt("LevelUnlocked_L31", 1);  // chapter 3, with chapter 2 never finished
    open("LevelMenu");
    EXPECT_FALSE(chapterLocked(1));
    EXPECT_TRUE(chapterLocked(2));
    EXPECT_FALSE(chapterLocked(3));

    openChapter(3);
    ASSERT_TRUE(shown("LevelPanel"));
    EXPECT_EQ(textOf(levelButton(1) + "/Text"), "31");
    // Position 15 of chapter 3 is level 2 * 15 + 15 = 45.
    EXPECT_EQ(textOf(levelButton(15) + "/Text"), "45");
    EXPECT_FALSE(level(1)->locked);
    EXPECT_TRUE(level(2)->locked);
}

TEST_F(LevelSelectTest, StarRowsShowTheSavedStarsAndNoneForValuesOutsideOneToThree) {
    struct Case {
        int stored;
        int drawn;
    };
    // Case i goes to level i + 1, so the stored 4 lands on level 5 and the -1 on level 6. A value
    // above three draws no stars at all; it isn't cut down to three.
    const std::vector<Case> cases = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        int n = int(i) + 1;
        store().setInt("LevelUnlocked_L" + std::to_string(n), 1);
        store().setInt("LevelStars_L" + std::to_string(n), cases[i].stored);
    }
    store().setInt("LevelUnlocked_L8", 1);  // open, never rated: no stars key at all
    open("LevelMenu");
    openChapter(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("stars stored " + std::to_string(cases[i].stored));
        EXPECT_EQ(starsShown(int(i) + 1), cases[i].drawn);
    }
    EXPECT_EQ(starsShown(8), 0);
    EXPECT_TRUE(shown(levelButton(8) + "/Stars/1"));  // the empty star row is drawn
}

TEST_F(LevelSelectTest, ALockedLevelClickIsSilentAndChangesNothing) {
    // 7 differs both from the clicked level 2 and from the default 0, so a stray write or a lost
    // key would show.
    store().setInt("CurrentLevelIndex", 7);
    open("LevelMenu");
    openChapter(1);
    // Emptied only after the chapter is open, so the clicks on the way here don't count.
    mixer().clearLog();

    click(levelButton(2));
    frames(2);
    EXPECT_EQ(played("click"), 0);
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 7);
    EXPECT_EQ(scene(), "LevelMenu");
    EXPECT_TRUE(shown("LevelPanel"));
    EXPECT_FALSE(shown("LoadingImage"));
}

TEST_F(LevelSelectTest, AnOpenLevelBecomesTheCurrentLevelAndLoadsTheChapterScene) {
    store().setInt("LevelUnlocked_L2", 1);
    open("LevelMenu");
    openChapter(1);
    mixer().clearLog();

    click(levelButton(2));
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 2);
    EXPECT_GE(played("click"), 1);
    EXPECT_TRUE(shown("LoadingImage"));
    // Checked while the scene change is still waiting: the level number has to be in the store
    // before the next scene starts.
    EXPECT_TRUE(loadPending());
}

TEST_F(LevelSelectTest, AShortChapterLeavesTheRemainingLevelButtonsHidden) {
    open("LevelMenu");
    auto* chapter = node("ChapterPanel/ChapterButton_1")->getComponent<ChapterButton>();
    // Changed after the menu has opened, so the chapter's range must be read when its button is
    // clicked. Chapter 1 starts at level 1, so an end of 4 leaves buttons 1 to 4.
    chapter->endLevel = 4;
    openChapter(1);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(shown(levelButton(k)), k <= 4) << k;

    // Reopened for a full chapter, every button is back.
    click("LevelPanel/CloseButton");
    // The same buttons serve both openings, so 5 to 15, hidden the first time, have to be switched
    // on again.
    chapter->endLevel = 15;
    openChapter(1);
    for (int k = 1; k <= 15; ++k) EXPECT_TRUE(shown(levelButton(k))) << k;
}

TEST_F(LevelSelectTest, CloseButtonsHideTheLevelPanelAndGoBackToTheVehicleScreen) {
    open("LevelMenu");
    openChapter(1);
    click("LevelPanel/CloseButton");
    EXPECT_FALSE(shown("LevelPanel"));
    EXPECT_TRUE(shown("ChapterPanel"));
    // Closing the level panel stays within the scene; only closing the chapter panel starts a
    // load.
    EXPECT_FALSE(loadPending());

    click("ChapterPanel/CloseButton");
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_TRUE(runUntilScene("BusSelect", 0.5));
}

// A chapter whose scene the game does not have plays its level in the fallback scene (every
// level scene plays every level); with that one missing too, the screen stays.
TEST_F(LevelSelectTest, AChapterNamingAMissingScenePlaysInTheFallbackScene) {
    store().setInt("LevelUnlocked_L16", 1);
    open("LevelMenu");
    node("ChapterPanel/ChapterButton_2")->getComponent<ChapterButton>()->levelName = "NoSuchCity";
    openChapter(2);
    click(levelButton(1));
    EXPECT_TRUE(shown("LoadingImage"));
    // The level number comes from the chapter and the button, not from the scene, so it is 16 even
    // though chapter 1's scene plays it.
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 16);
    EXPECT_TRUE(runUntilScene("City1", 0.5));
}

TEST_F(LevelSelectTest, AChapterNamingAMissingSceneWithoutAFallbackStaysOnTheScreen) {
    store().setInt("LevelUnlocked_L16", 1);
    open("LevelMenu");
    node("ChapterPanel/ChapterButton_2")->getComponent<ChapterButton>()->levelName = "NoSuchCity";
    // With both names unknown no load can start, so the loading image must stay down or it would
    // cover a screen that never changes.
    LevelManager::ins->fallbackLevelName = "NoSuchTown";
    openChapter(2);
    click(levelButton(1));
    EXPECT_FALSE(loadPending());
    EXPECT_FALSE(shown("LoadingImage"));
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 16);  // the choice itself is kept
}

TEST_F(LevelSelectTest, RatingOnThisPlatformOpensNoLinkAndRemembersTheRating) {
    std::vector<std::vector<std::string>> opened;
    // The launcher is replaced by a recorder, so an attempt to open a link would show up in the
    // list instead of starting a program.
    Application::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    open("LevelMenu");
    ASSERT_NE(LevelManager::ins, nullptr);
    LevelManager::ins->rateGame();
    // The launcher is static and the lambda refers to a local list, so it has to be taken out
    // before the test ends.
    Application::setLauncher(nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(store().getInt("UserRatedGame", 0), 1);
}

// The chapter panel's rate button, clicked with the pointer where it is drawn, rates the game.
TEST_F(LevelSelectTest, TheRateButtonOfTheChapterPanelRatesTheGame) {
    std::vector<std::vector<std::string>> opened;
    Application::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
    });
    open("LevelMenu");
    GameObject* rate = node("ChapterPanel/RateButton");
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(rate->activeInHierarchy());
    const Vec2 c = rate->getComponent<RectTransform>()->screenCenter();
    // The pointer can only hit the button if its centre lies inside the window.
    ASSERT_TRUE(c.x > 0 && c.x < Screen::width() && c.y > 0 && c.y < Screen::height());
    // A click is a press followed by a release, each given its own frame.
    for (bool down : {true, false}) {
        InputEvent e;
        e.type = InputEvent::Type::MouseButton;
        e.button = 0;
        e.down = down;
        // The centre counts y from the bottom and the event from the top: in a window 720 high, a
        // centre at y 100 becomes 620.
        e.position = {c.x, float(Screen::height()) - c.y};  // window pixels from the top
        input->pending.push_back(e);
        frames(1);
    }
    Application::setLauncher(nullptr);
    EXPECT_EQ(store().getInt("UserRatedGame", 0), 1);
    EXPECT_TRUE(opened.empty()) << "this platform has no store to open";
    EXPECT_EQ(scene(), "LevelMenu");
}

TEST_F(LevelSelectTest, KeyboardOpensAChapterPlaysALevelAndEscapeGoesBack) {
    store().setInt("LevelUnlocked_L2", 1);
    open("LevelMenu");
    press("Return");  // the first key shows the focus on the first chapter
    EXPECT_FALSE(shown("LevelPanel"));
    press("Return");
    ASSERT_TRUE(shown("LevelPanel"));
    // The focus moved into the panel: level 1, then one to the right.
    press("Right");
    // Leaves with the focus on level 2, which sets up the check below that reopening starts again
    // from level 1.
    press("Escape");
    EXPECT_FALSE(shown("LevelPanel"));

    press("Return");  // focus is back on the first chapter
    ASSERT_TRUE(shown("LevelPanel"));
    press("Right");
    // Level 2 is stored only if the focus began on level 1 again; had it stayed on 2, Right would
    // have moved past it.
    press("Return");
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 2);
    EXPECT_EQ(scene(), "City1");
}

TEST_F(LevelSelectTest, GamepadMovesBetweenChaptersAndBackLeavesTheScreen) {
    store().setInt("LevelUnlocked_L16", 1);
    open("LevelMenu");
    padPress("dpright");  // focus appears on chapter 1
    // The first press only brings up the focus. If it moved as well, this one would reach chapter
    // 3, which is locked, and no panel would open.
    padPress("dpright");  // chapter 2
    padPress("a");
    ASSERT_TRUE(shown("LevelPanel"));
    EXPECT_EQ(textOf(levelButton(1) + "/Text"), "16");
    padPress("b");
    EXPECT_FALSE(shown("LevelPanel"));
    // The same button closes the innermost thing first: the level panel, then the screen itself.
    padPress("b");
    EXPECT_TRUE(runUntilScene("BusSelect", 0.5));
}

}  // namespace
}  // namespace bd::test
