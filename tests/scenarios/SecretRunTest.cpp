// Level 1 in the real city, played by the driver bot that goes for the coin secret by the
// filling station before it parks: the 50 coins join the level's earnings and the secret is
// stored as found, so the next play of the same save finds the city without it.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "objectives/Secret.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

constexpr const char* kSecret = "City1CoinsByThePumps";

std::string describe(const RunResult& r) {
    return r.report.dump() + " (driver: " + r.botStatus + ")";
}

RunOptions secretRun(const std::string& dataDir) {
    RunOptions o;
    o.autopilot = std::string("secret:") + kSecret;
    o.maxSeconds = 400;
    o.dataDir = dataDir;
    o.readKeys = {std::string("SecretFound_") + kSecret, "TotalCoins"};
    o.everyFrame = [](World& world, Notes& notes) {
        bool there = false;
        for (Secret* s : world.findObjectsOfType<Secret>())
            there |= s->gameObject().name == kSecret;
        if (!notes.count("there at the start")) notes["there at the start"] = there;
        GameManager* gm = GameManager::ins;
        GameObject* line = gm && gm->getCanvas() ? gm->getCanvas()->find("Feedback/Text") : nullptr;
        Text* text = line ? line->getComponent<Text>() : nullptr;
        if (text && text->text == "You got 50 coins. Finish the level to claim.")
            notes["message seen"] = 1;
        if (!there && notes["there at the start"] && !notes.count("earned on collecting"))
            notes["earned on collecting"] = gm ? gm->earnedCoins : -1;
    };
    return o;
}

TEST(SecretRun, TheBotCollectsTheCoinSecretAndTheNextPlayHasItNoMore) {
    const std::string dir = freshDataDir("secret");
    RunResult first = runLevel(secretRun(dir));
    ASSERT_EQ(first.report["state"], "LevelCompleted") << describe(first);
    EXPECT_EQ(first.notes["there at the start"], 1);
    EXPECT_EQ(first.notes["message seen"], 1) << describe(first);
    EXPECT_EQ(first.notes["earned on collecting"], 50) << describe(first);
    EXPECT_EQ(first.report["crashes"], 0) << describe(first);
    EXPECT_EQ(first.report["earnedCoins"], 150) << describe(first);  // 50 found + 100 parking
    EXPECT_EQ(first.stored[std::string("SecretFound_") + kSecret], 1);
    EXPECT_EQ(first.stored["TotalCoins"], 180);  // 150 + 3 stars x 10

    RunResult second = runLevel(secretRun(dir));
    ASSERT_EQ(second.report["state"], "LevelCompleted") << describe(second);
    EXPECT_EQ(second.notes["there at the start"], 0);
    EXPECT_EQ(second.notes["message seen"], 0);
    EXPECT_EQ(second.report["earnedCoins"], 100) << describe(second);
    EXPECT_EQ(second.stored["TotalCoins"], 180 + 130);
}

}  // namespace
}  // namespace bd::scenario
