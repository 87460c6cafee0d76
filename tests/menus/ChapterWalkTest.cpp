// The chapters through the real scenes: level select to the first level of chapters 2 and 3,
// each played under its own number, its result stored under that number; and "Next" after
// the last level of chapter 1 going on with level 16 in chapter 2's scene.
#include <string>

#include "MenuFixture.h"
#include "level/LevelLaunch.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {
namespace {

class ChapterWalkTest : public MenuFixture {
protected:
    // From level select, chapter c's button k, until the level runs.
    void playFromLevelSelect(int chapter, int button) {
        open("LevelMenu");
        frames(2);
        scriptedClick("Canvas/ChapterPanel/ChapterButton_" + std::to_string(chapter));
        ASSERT_TRUE(shown("LevelPanel"));
        scriptedClick("Canvas/LevelPanel/LevelButtons/LevelButton_" + std::to_string(button));
        ASSERT_TRUE(runUntilState(GameState::Running, 20)) << "scene " << scene() << refusal();
    }
    // The level's goal met, as parking in the bay meets it; runs until the results window.
    void completeLevel() {
        GameManager::ins->gameState = GameState::LevelCompletedAnimation;
        ASSERT_TRUE(runUntilState(GameState::LevelCompleted, 5));
        frames(2);
        ASSERT_TRUE(shown("LevelEndWindow"));
    }
    std::string levelText() { return textOf("TopPanel/LevelText"); }
};

// A chapter's levels play under their own numbers, in the scene that plays the chapter.
TEST_F(ChapterWalkTest, TheFirstLevelsOfChaptersTwoAndThreePlayUnderTheirOwnNumbers) {
    store().setInt("LevelUnlocked_L16", 1);
    store().setInt("LevelUnlocked_L31", 1);
    store().save();
    for (int chapter : {2, 3}) {
        SCOPED_TRACE(chapter);
        const int level = (chapter - 1) * LevelLaunch::kLevelsPerChapter + 1;
        playFromLevelSelect(chapter, 1);
        EXPECT_EQ(scene(), LevelLaunch::sceneForLevel(level));
        EXPECT_EQ(GameManager::ins->currentLevelIndex, level);
        EXPECT_EQ(levelText(), "L: " + std::to_string(level));

        completeLevel();
        const std::string n = std::to_string(level);
        EXPECT_EQ(store().getInt("LevelStars_L" + n, 0), 3);
        EXPECT_EQ(store().getInt("LevelPlayed_L" + n, 0), 1);
        EXPECT_EQ(store().getInt("LevelUnlocked_L" + std::to_string(level + 1), 0), 1);
        EXPECT_EQ(store().getInt("LevelStars_L" + std::to_string(level - 1), 0), 0)
            << "nothing is stored under the level before";
        EXPECT_TRUE(shown("LevelEndWindow/Bg/NextLevelButton"));

        // "Next" inside a chapter plays the next layout in the same scene.
        const std::string here = scene();
        scriptedClick("Canvas/LevelEndWindow/Bg/NextLevelButton");
        ASSERT_TRUE(runUntilState(GameState::Running, 20));
        EXPECT_EQ(scene(), here);
        EXPECT_EQ(GameManager::ins->currentLevelIndex, level + 1);
        EXPECT_EQ(levelText(), "L: " + std::to_string(level + 1));
    }
}

TEST_F(ChapterWalkTest, TheLastLevelOfTheGameOffersNoNextLevel) {
    store().setInt("LevelUnlocked_L31", 1);
    store().setInt("LevelUnlocked_L45", 1);
    store().save();
    playFromLevelSelect(3, 15);
    EXPECT_EQ(GameManager::ins->currentLevelIndex, 45);
    EXPECT_EQ(levelText(), "L: 45");
    completeLevel();
    EXPECT_FALSE(shown("LevelEndWindow/Bg/NextLevelButton"));
    EXPECT_EQ(store().getInt("LevelStars_L45", 0), 3);
    EXPECT_EQ(store().getInt("LevelUnlocked_L46", 0), 1);  // written, read by nothing
}

TEST_F(ChapterWalkTest, NextAfterLevelFifteenPlaysLevelSixteenInChapterTwosScene) {
    store().setInt("LevelUnlocked_L15", 1);
    store().save();
    playFromLevelSelect(1, 15);
    EXPECT_EQ(scene(), "City1");
    EXPECT_EQ(levelText(), "L: 15");
    completeLevel();
    scriptedClick("Canvas/LevelEndWindow/Bg/NextLevelButton");
    ASSERT_TRUE(runUntilState(GameState::Running, 20)) << refusal();
    EXPECT_EQ(scene(), LevelLaunch::sceneForLevel(16));
    EXPECT_EQ(GameManager::ins->currentLevelIndex, 16);
    EXPECT_EQ(levelText(), "L: 16");
    EXPECT_EQ(store().getInt("CurrentLevelIndex", 0), 16);
}

// Chapters 2 and 3 in their own cities.
TEST_F(ChapterWalkTest, LevelsSixteenAndThirtyOnePlayInTheirOwnScenes) {
    store().setInt("LevelUnlocked_L15", 1);
    store().setInt("LevelUnlocked_L16", 1);
    store().setInt("LevelUnlocked_L31", 1);
    store().save();
    struct Case {
        int chapter;
        int level;
        const char* scene;
    };
    for (const Case& c : {Case{2, 16, "City2"}, Case{3, 31, "City3"}}) {
        SCOPED_TRACE(c.scene);
        playFromLevelSelect(c.chapter, 1);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(GameManager::ins->currentLevelIndex, c.level);
        EXPECT_EQ(levelText(), "L: " + std::to_string(c.level));
        ASSERT_TRUE(GameManager::ins->bus);
    }

    playFromLevelSelect(1, 15);
    EXPECT_EQ(scene(), "City1");
    completeLevel();
    scriptedClick("Canvas/LevelEndWindow/Bg/NextLevelButton");
    ASSERT_TRUE(runUntilState(GameState::Running, 20)) << refusal();
    EXPECT_EQ(scene(), "City2");
    EXPECT_EQ(GameManager::ins->currentLevelIndex, 16);
    EXPECT_EQ(levelText(), "L: 16");
}

}  // namespace
}  // namespace bd::test
