/*
 * Runs the house-ad service in a world of its own and steps the clock by hand, so that loading
 * delays pass in simulated time. The fixture gives the service a catalogue of two ads; banners and
 * interstitials then request an ad, wait out the service's load delay and are shown, hidden,
 * closed or destroyed. The tests check what is visible at each stage, that callbacks come once,
 * and how the catalogue decides which ad is next or whether a request fills at all.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace bd::test {
namespace {

class AdServiceTest : public ::testing::Test {
protected:
    AdServiceTest() {
        Screen::setSize(1280, 720);
        world.service<UiSystem>();
        service().setCatalogue({{"Coach: 1500 coins", "On the bus screen.", "coin"},
                                {"Level 2 is open", "On level select.", "star"}});
    }
    AdService& service() { return world.service<AdService>(); }
    // Runs whole frames of 0.02 s. Adding 0.5 rounds to the nearest frame, so a quotient that
    // falls just under a whole number does not lose one: 0.2 s is 10 frames.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) world.runFrame(0.02);
    }
    World world;
};

TEST_F(AdServiceTest, InitialisationCompletesOnceAfterItsDelay) {
    service().initDelay = 0.3;
    int calls = 0;
    // Adding the flag counts the calls that report ready. The first 0.2 s stay below the 0.3 s
    // delay, the next reach 0.4 s, and the extra second would reveal a repeat.
    service().initialize([&](const InitializationStatus& s) { calls += s.ready; });
    run(0.2);
    EXPECT_EQ(calls, 0);
    run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service().initialized());
    run(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdServiceTest, InterstitialLoadsShowsAndTellsItsCloseOnce) {
    InterstitialAd ad(service(), "ca-app-pub-0000000000000000/0000000000");
    EXPECT_FALSE(ad.isLoaded());  // nothing requested
    ad.loadAd(AdRequest::Builder().addKeyword("bus").build());
    // A request that is still loading cannot be shown.
    EXPECT_FALSE(ad.show());
    run(service().loadDelay + 0.05);
    EXPECT_TRUE(ad.isLoaded());
    int closed = 0;
    ad.onAdClosed.push_back([&] { ++closed; });
    EXPECT_TRUE(ad.show());
    ASSERT_NE(ad.view(), nullptr);
    EXPECT_FALSE(ad.isLoaded());  // shown: no second showing
    // The player closes it with the close button.
    ad.view()->find("Shade/Card/CloseButton")->getComponent<Button>()->click();
    // The close is counted after one more frame, so a second notice arriving in that frame would
    // fail the test.
    world.runFrame(0.02);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad.isShowing());
    // A closed ad is used up; showing again takes another load.
    EXPECT_FALSE(ad.show());
}

TEST_F(AdServiceTest, BannerIsReleasedByDestroyAndForgottenWithTheScene) {
    auto banner = BannerView::create(service(), "id", AdSize::Banner(), AdPosition::Bottom);
    banner->loadAd({});
    run(service().loadDelay + 0.05);
    ASSERT_TRUE(banner->isVisible());
    banner->destroy();
    world.runFrame(0.02);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(service().visibleBanners(), 0);
    banner->loadAd({});  // a destroyed banner loads nothing
    run(2);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(AdServiceTest, AHiddenBannerLoadsUnseenAndShowsWhenAsked) {
    auto banner = BannerView::create(service(), "id", AdSize::Banner(), AdPosition::Top);
    banner->loadAd({});
    banner->hide();  // before it has loaded
    run(service().loadDelay + 0.05);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_FALSE(banner->isVisible());
    // Showing and hiding a loaded banner take effect at once, with no frame in between.
    banner->show();
    EXPECT_TRUE(banner->isVisible());
    banner->hide();  // and after
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(service().visibleBanners(), 0);
}

TEST_F(AdServiceTest, HouseAdsTakeTurnsThroughTheGamesCatalogue) {
    EXPECT_EQ(service().nextAd()->title, "Coach: 1500 coins");
    EXPECT_EQ(service().nextAd()->title, "Level 2 is open");
    EXPECT_EQ(service().nextAd()->title, "Coach: 1500 coins");
    // Three ads have been drawn, so the second is next. Setting an equal catalogue must not
    // restart at the first, or the same ad would come twice running.
    service().setCatalogue(service().catalogue());  // the same catalogue keeps its turn
    EXPECT_EQ(service().nextAd()->title, "Level 2 is open");
    service().setCatalogue({{"Level 3 is open", "On level select.", "star"}});
    EXPECT_EQ(service().nextAd()->title, "Level 3 is open");
}

// With nothing to promote, requests do not fill: no banner and no interstitial appear.
TEST_F(AdServiceTest, AnEmptyCatalogueFillsNothing) {
    service().setCatalogue({});
    auto banner = BannerView::create(service(), "id", AdSize::Banner(), AdPosition::Top);
    banner->loadAd({});
    InterstitialAd ad(service(), "id");
    ad.loadAd({});
    run(service().loadDelay + 0.5);
    // An empty catalogue gives a null pointer, so a caller has to check before reading the ad.
    EXPECT_EQ(service().nextAd(), nullptr);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_FALSE(ad.show());
}

}  // namespace
}  // namespace bd::test
