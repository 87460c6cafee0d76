#include <gtest/gtest.h>

#include <unistd.h>
#include "ads/AdMobAds.h"
#include "ads/AdMobAdsInitializer.h"
#include "ads/HouseAdCatalogue.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

#include <filesystem>

namespace bd::test {
namespace {

// The save store of this program, in a fresh folder of its own (the ads read the progress).
void openTestStore() {
    static bool done = [] {
        SaveStore::openInstance(programTempDir("busdriver-ads").path());
        return true;
    }();
    (void)done;
}

class AdMobAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        openTestStore();
        Screen::setSize(1280, 720);
        world.service<UiSystem>();
        service().loadDelay = 1.5;
        loading = world.createObject("LoadingWindow");
        GameObject* o = world.createObject("Ads");
        o->setActive(false);
        ads = o->addComponent<AdMobAds>();
        ads->loadingWindow = loading;
        ads->houseBuses = {{"City Bus", 0}, {"School Bus", 600}};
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

// The house ads of a progress: which buses are bought, which levels are open, which level is
// being played.
struct CatalogueCase {
    const char* name;
    std::vector<int> bought;    // bus numbers besides the starter
    std::vector<int> unlocked;  // levels
    int current;
    std::vector<std::string> titles;
};

void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class HouseAdCatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(HouseAdCatalogueTest, NamesOnlyBusesForSaleAndAnOpenLevel) {
    openTestStore();
    const CatalogueCase& c = GetParam();
    SaveStore& store = SaveStore::instance();
    for (int i = 0; i < 3; ++i) store.setInt("VehiclePurchased_" + std::to_string(i), i == 0);
    for (int n = 1; n <= 4; ++n) store.setInt("LevelUnlocked_L" + std::to_string(n), 0);
    for (int i : c.bought) store.setInt("VehiclePurchased_" + std::to_string(i), 1);
    for (int n : c.unlocked) store.setInt("LevelUnlocked_L" + std::to_string(n), 1);
    const std::vector<HouseBus> buses = {{"City Bus", 0}, {"School Bus", 600}, {"Coach", 1500}};
    std::vector<std::string> titles;
    for (const HouseAd& ad : HouseAdCatalogue::build(buses, 3, c.current))
        titles.push_back(ad.title);
    EXPECT_EQ(titles, c.titles);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, HouseAdCatalogueTest,
    ::testing::Values(
        CatalogueCase{"FreshInstall", {}, {1}, 1, {"School Bus: 600 coins", "Coach: 1500 coins"}},
        CatalogueCase{"OneBusBought", {1}, {1, 2}, 1, {"Coach: 1500 coins", "Level 2 is open"}},
        // Level 4 is open but the city has three levels; the newest open one is named.
        CatalogueCase{"AllBoughtManyOpen", {1, 2}, {1, 2, 3, 4}, 1, {"Level 3 is open"}},
        // The newest open level is the one being played: nothing else to name.
        CatalogueCase{"NothingLeft", {1, 2}, {1, 2}, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
