/*
 * Drives a level into its failures and checks what follows: the end window, the stored coins and
 * progress, the blinking brake lights, the police scene and the ads. Some tests set gameState by
 * hand and run a frame so that the level reacts to it, while others go in through the crash calls
 * and let time pass. The store is filled before startLevel where a test depends on a starting
 * balance or ad counter. The tests read results from the canvas, the store and the ad service's
 * counts, so an ad check often compares a count before and after.
 */
#include "LevelFixture.h"
#include "platform/ads/InterstitialAd.h"

namespace bd::test {
namespace {

class FailureTest : public LevelFixture {};

// A value of failReason and the subtitle its end window must show.
struct FailCase {
    int reason;
    const char* subtitle;
};

class FailWindowTest : public FailureTest, public ::testing::WithParamInterface<FailCase> {};

// Setting LevelFailed directly skips the failure animation and goes straight to the window. The 40
// coins earned must not be paid: the top panel shows 0, and the stored 300 changes only by the
// fine.
TEST_P(FailWindowTest, EachReasonShowsItsWindow) {
    const FailCase& c = GetParam();
    store().setInt("TotalCoins", 300);
    startLevel();
    gm->earnedCoins = 40;
    gm->failReason = c.reason;
    gm->gameState = GameState::LevelFailed;
    frame();
    run(4);  // the counters
    EXPECT_TRUE(shown("LevelEndWindow"));
    EXPECT_EQ(text("LevelEndWindow/Bg/Text"), "Game Over");
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText"), c.subtitle);
    EXPECT_FALSE(shown("LevelEndWindow/Bg/EarnSummary"));
    EXPECT_FALSE(shown("LevelEndWindow/Bg/NextLevelButton"));
    EXPECT_FALSE(shown("LevelEndWindow/Bg/RateButton"));
    EXPECT_FALSE(shown("LevelEndWindow/RewardedButton"));
    EXPECT_FALSE(shown("AccelerationControlPanel"));
    EXPECT_EQ(text("TopPanel/Coins/Text"), "0");
    EXPECT_EQ(starsShown("TopPanel/Stars"), 0);
    EXPECT_EQ(starsShown("LevelEndWindow/Bg/Stars"), 0);
    // Only reason 3 costs money: the window shows the fine of 100 beside the old balance of 300,
    // and the store already holds 200.
    if (c.reason == 3) {
        EXPECT_TRUE(shown("LevelEndWindow/Bg/SubText/Image"));
        EXPECT_EQ(text("LevelEndWindow/Bg/SubText/Image/Amount"), "100");
        EXPECT_TRUE(shown("LevelEndWindow/Bg/Coins"));
        EXPECT_EQ(text("LevelEndWindow/Bg/Coins/Text"), "300");  // the balance before the fine
        EXPECT_EQ(store().getInt("TotalCoins", 0), 200);
    } else {
        // Of the remaining reasons, only 0 shows the picture beside the subtitle.
        EXPECT_EQ(shown("LevelEndWindow/Bg/SubText/Image"), c.reason == 0);
        EXPECT_FALSE(shown("LevelEndWindow/Bg/Coins"));
        EXPECT_EQ(store().getInt("TotalCoins", 0), 300);
    }
    // Nothing of the level's progress is stored.
    EXPECT_EQ(store().getInt("LevelPlayed_L1", 0), 0);
    EXPECT_EQ(store().getInt("LevelUnlocked_L2", 0), 0);
    EXPECT_EQ(store().getInt("LevelStars_L1", 0), 0);
}

// Each reason from 0 to 5 runs as a test of its own with a fresh level.
INSTANTIATE_TEST_SUITE_P(Reasons, FailWindowTest,
                         ::testing::Values(FailCase{0, ""}, FailCase{1, "No time left"},
                                           FailCase{2, "Crashed"}, FailCase{3, "Ticket:"},
                                           FailCase{4, "Out of Fuel"},
                                           FailCase{5, "You hit a pedestrian"}));

// Two crashes leave the level running and the third fails it, with no stars and reason 2.
TEST_F(FailureTest, ThirdCrashFailsAndBlinksTheBrakeLights) {
    startLevel();
    // The bus stays on: braked outside Running, it must leave the blinking lights alone.
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    EXPECT_EQ(gm->gameState, GameState::Running);
    gm->OnBusCrashed();
    EXPECT_EQ(gm->failReason, 2);
    EXPECT_EQ(gm->levelStars, 0);
    EXPECT_EQ(gm->gameState, GameState::LevelFailedAnimation);
    EXPECT_TRUE(gm->brakeLightAnimationStarted);
    // On for 0.7 s, off for 0.7 s.
    frame();
    EXPECT_TRUE(brakeLight->isEmissionEnabled());
    run(0.6);
    EXPECT_TRUE(brakeLight->isEmissionEnabled());
    run(0.2);
    EXPECT_FALSE(brakeLight->isEmissionEnabled());
    run(0.7);
    EXPECT_TRUE(brakeLight->isEmissionEnabled());
    run(2);
    EXPECT_EQ(gm->gameState, GameState::LevelFailed);
}

// A police car the bus can hit, with the officer's and the camera's places.
GameObject* policeCar(World& world, Vec3 at) {
    // The scene finds both places by name under the car, so the children must keep these names.
    // Their offsets are local: the officer stands 1.5 m to the side, the camera 3 m up and 8 m
    // behind.
    GameObject* car = world.createObject("PoliceCar");
    car->setPosition(at);
    GameObject* driver = world.createObject("DriverSpawn", car);
    driver->setLocalPosition({-1.5f, 0, 0});
    GameObject* view = world.createObject("PlayerSpawn", car);
    view->setLocalPosition({0, 3, -8});
    return car;
}

// The times add up from the hit: still the first state at 2.9 s, the police scene by 3.1 s, still
// there at 7.9 s and failed by 8.1 s. The fine is taken in full even from 40 coins, leaving -60.
TEST_F(FailureTest, PoliceSequenceEndsEightSecondsAfterTheHitWithTheFine) {
    store().setInt("TotalCoins", 40);  // below the fine
    store().setInt("AdsCounter", 0);
    startLevel();
    GameObject& bus = gm->bus->gameObject();
    const Vec3 start = bus.position();
    GameObject* car = policeCar(world, start + Vec3{0, 0, 5});
    // The collision is made by hand, so no physics contact is needed. Its point lies 1 m above and
    // 2 m ahead of the bus.
    Collision hit;
    hit.gameObject = car;
    hit.contacts.push_back({start + Vec3{0, 1, 2}, {0, 0, -1}, 0});
    gm->startPoliceCrashAnimation(hit);
    EXPECT_EQ(gm->gameState, GameState::StartPoliceCrashAnimation);
    run(2.9);
    EXPECT_EQ(gm->gameState, GameState::StartPoliceCrashAnimation);
    run(0.2);
    EXPECT_EQ(gm->gameState, GameState::PoliceCrashAnimation);
    EXPECT_EQ(gm->failReason, 3);
    EXPECT_TRUE(bus.getComponent<Rigidbody>()->isKinematic);
    // Pulled back 1.5 m from the contact, at the same height.
    const Vec3 d = glm::normalize(Vec3{0, 1, 2});
    EXPECT_NEAR(bus.position().z, start.z - 1.5f * d.z, 1e-3);
    EXPECT_NEAR(bus.position().y, start.y, 1e-4);
    GameObject* officer = world.find("Officer");
    ASSERT_NE(officer, nullptr);
    EXPECT_NEAR(glm::distance(officer->position(), car->find("DriverSpawn")->position()), 0, 1e-4);
    // With its collider off and its body kinematic, the officer neither pushes the car nor falls.
    EXPECT_FALSE(officer->getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(officer->getComponent<Rigidbody>()->isKinematic);
    EXPECT_NEAR(
        glm::distance(camera->gameObject().position(), car->find("PlayerSpawn")->position()), 0,
        1e-4);
    EXPECT_EQ(countClip("police_radio"), 1);
    EXPECT_FALSE(shown("AccelerationControlPanel"));
    run(4.8);
    EXPECT_EQ(gm->gameState, GameState::PoliceCrashAnimation);
    run(0.2);
    EXPECT_EQ(gm->gameState, GameState::LevelFailed);
    frame();
    EXPECT_EQ(text("LevelEndWindow/Bg/SubText"), "Ticket:");
    EXPECT_EQ(store().getInt("TotalCoins", 0), -60);
    EXPECT_EQ(store().getInt("AdsCounter", -1), 0);  // the police scene asks for no ad
}

// The stored counter goes 1, 2, 0 over three failures. The first two load a banner, and the third
// shows an interstitial in its place.
TEST_F(FailureTest, AdScheduleAcrossThreeFailuresAndAcrossRuns) {
    store().setInt("AdsCounter", 0);
    startLevel();
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        // Cleared so that the same level can go through its failure again; otherwise the later
        // rounds would not count as new failures.
        gm->levelFailedAnimation = false;
        gm->gameState = GameState::LevelFailedAnimation;
        const int shownBefore = world.service<AdService>().interstitialsShown();
        const int bannersBefore = world.service<AdService>().bannerLoads();
        frame();
        EXPECT_EQ(store().getInt("AdsCounter", -1), failure % 3);
        // The comparison counts as 1 or 0, so this asks for exactly one interstitial on the third
        // failure and none before.
        EXPECT_EQ(world.service<AdService>().interstitialsShown() - shownBefore, failure == 3);
        EXPECT_EQ(world.service<AdService>().bannerLoads() - bannersBefore, failure != 3);
        run(2.1);
    }
    // The counter carries over to the next run: with 2 stored, the next failure shows one.
    store().setInt("AdsCounter", 2);
    gm->showInterstitial();
    EXPECT_EQ(store().getInt("AdsCounter", -1), 0);
}

// One frame in the completed state is enough to load the banner.
TEST_F(FailureTest, CompletionAsksForABanner) {
    startLevel();
    gm->gameState = GameState::LevelCompletedAnimation;
    frame();
    EXPECT_EQ(world.service<AdService>().bannerLoads(), 1);
}

// Sixteen seconds are run to get past the fifteen-second wait. The second pause comes straight
// after the first and must not load another banner, since bannerShown is already set.
TEST_F(FailureTest, PausingRefreshesTheBannerOncePerRunAfterFifteenSeconds) {
    startLevel();
    AdService& service = world.service<AdService>();
    run(16);
    gm->showPauseWindow();
    EXPECT_EQ(service.bannerLoads(), 1);
    gm->closePauseWindow();
    gm->showPauseWindow();
    EXPECT_EQ(service.bannerLoads(), 1);
    EXPECT_TRUE(gm->bannerShown);
}

}  // namespace
}  // namespace bd::test
