#include <gtest/gtest.h>

#include "ads/AdMobAds.h"
#include "ads/AdMobAdsInitializer.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace bd::test {
namespace {

class AdMobAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        world.service<UiSystem>();
        service().loadDelay = 1.5;
        loading = world.createObject("LoadingWindow");
        GameObject* o = world.createObject("Ads");
        o->setActive(false);
        ads = o->addComponent<AdMobAds>();
        ads->loadingWindow = loading;
        o->setActive(true);
    }
    AdService& service() { return world.service<AdService>(); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) world.runFrame(0.02);
    }

    World world;
    GameObject* loading = nullptr;
    AdMobAds* ads = nullptr;
};

TEST_F(AdMobAdsTest, CreationHidesTheLoadingWindowAndLoadsOneInterstitial) {
    EXPECT_EQ(AdMobAds::ins, ads);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(service().interstitialLoads(), 1);
    ASSERT_TRUE(ads->interstitial);
    EXPECT_EQ(ads->interstitial->adUnitId(), "ca-app-pub-3940256099942544/1033173712");
}

TEST_F(AdMobAdsTest, InterstitialShowsOnlyOnceLoaded) {
    ads->showInterstitial();
    EXPECT_EQ(service().interstitialsShown(), 0);
    run(1.6);
    ads->showInterstitial();
    EXPECT_EQ(service().interstitialsShown(), 1);
    EXPECT_TRUE(ads->interstitial->isShowing());
    ads->showInterstitial();  // a shown ad is not shown again and is not reloaded
    EXPECT_EQ(service().interstitialsShown(), 1);
    EXPECT_EQ(service().interstitialLoads(), 1);
}

TEST_F(AdMobAdsTest, NoFillNeverShows) {
    service().fill = false;
    run(5);
    ads->showInterstitial();
    EXPECT_EQ(service().interstitialsShown(), 0);
}

TEST_F(AdMobAdsTest, BannerRefreshAtMostEveryFifteenSeconds) {
    run(10);
    ads->refreshBannerAd();  // the game clock has not passed 15 s yet
    EXPECT_EQ(service().bannerLoads(), 0);
    run(5.1);
    ads->refreshBannerAd();
    EXPECT_EQ(service().bannerLoads(), 1);
    ads->refreshBannerAd();
    run(14);
    ads->refreshBannerAd();
    EXPECT_EQ(service().bannerLoads(), 1);
    run(1.1);
    ads->refreshBannerAd();
    EXPECT_EQ(service().bannerLoads(), 2);
    run(2);
    EXPECT_EQ(service().visibleBanners(), 1);  // the old banner was released
}

TEST_F(AdMobAdsTest, BannerAppearsAtTheTopOnceLoaded) {
    ads->RequestBanner();
    run(1.0);
    EXPECT_EQ(service().visibleBanners(), 0);
    run(0.6);
    ASSERT_EQ(service().visibleBanners(), 1);
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Top);
    ads->RequestBanner();  // a new request replaces the banner on screen
    run(1.6);
    EXPECT_EQ(service().visibleBanners(), 1);
}

TEST_F(AdMobAdsTest, LeavingTheSceneRemovesTheBanner) {
    ads->RequestBanner();
    run(1.6);
    GameObject* view = ads->bannerView->view();
    ASSERT_NE(view, nullptr);
    Ref<GameObject> banner = view;
    auto held = ads->bannerView;
    world.destroy(&ads->gameObject());
    world.runFrame(0.02);
    EXPECT_TRUE(held->isDestroyed());
    EXPECT_FALSE(held->isVisible());
    EXPECT_FALSE(banner);
    EXPECT_EQ(AdMobAds::ins, nullptr);
}

TEST(AdMobAdsInitializerTest, LoadsTheVehicleScreenOnceTheServiceIsReady) {
    World world;
    world.service<AdService>().initDelay = 0.5;
    auto* init = world.createObject("Startup")->addComponent<AdMobAdsInitializer>();
    world.runFrame(0.02);
    EXPECT_FALSE(init->initialized);
    EXPECT_FALSE(world.service<SceneManager>().hasPendingLoad());
    Ref<AdMobAdsInitializer> ref = init;
    for (int i = 0; i < 30 && ref && !ref->initialized; ++i) world.runFrame(0.02);
    ASSERT_TRUE(world.service<SceneManager>().problems().size() > 0 || (ref && ref->initialized));
    // The load ran at the end of that frame; this test's data has no such scene to build, so
    // it names the scene it refused.
    const SceneProblems& p = world.service<SceneManager>().problems();
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p.front().file.find("BusSelect"), std::string::npos);
}

}  // namespace
}  // namespace bd::test
