/*
 * Holds at most one current interstitial and one banner, and hands the ad service a fresh
 * catalogue before requesting or showing either. Creation publishes the shared instance and
 * requests the interstitial at once, while a banner waits for an explicit request or refresh.
 * Destruction releases both ads and gives up the shared instance.
 */
#include "ads/AdMobAds.h"

#include "level/GameManager.h"
#include "platform/ads/AdService.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bd {

AdMobAds* AdMobAds::ins = nullptr;

void AdMobAds::awake() {
    ins = this;
    if (loadingWindow) loadingWindow->setActive(false);
    RequestInterstitial();
}

// Without a GameManager both numbers are 0, so the catalogue holds bus promotions only.
void AdMobAds::supplyCatalogue() {
    const GameManager* level = GameManager::ins;
    const int levels = level ? level->levelCount() : 0;
    const int current = level ? level->currentLevelIndex : 0;
    world().service<AdService>().setCatalogue(HouseAdCatalogue::build(houseBuses, levels, current));
}

void AdMobAds::RequestInterstitial() {
    supplyCatalogue();
    interstitial =
        std::make_shared<InterstitialAd>(world().service<AdService>(), interstitialAdUnitId);
    // Attached before the load starts; it captures nothing, so it stays valid if it outlives this
    // controller.
    interstitial->onAdClosed.push_back(
        [] { Log::info("HandleInterstitialClosed event received"); });
    interstitial->loadAd(AdRequest::Builder().build());
}

void AdMobAds::showInterstitial() {
    supplyCatalogue();
    // An interstitial that is still loading is skipped, not queued: the caller has to ask again.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

// The reference is replaced; a banner still held is released first so that only one
// banner is ever on screen.
void AdMobAds::RequestBanner() {
    supplyCatalogue();
    if (bannerView) bannerView->destroy();
    bannerView = BannerView::create(world().service<AdService>(), bannerAdUnitId, AdSize::Banner(),
                                    AdPosition::Top);
    bannerView->loadAd(AdRequest::Builder().build());
    bannerStartTime = Time::time();
}

void AdMobAds::refreshBannerAd() {
    // A banner requested at 40 s stays through a refresh at 54 s and is replaced from 55 s. Before
    // any request the start time is 0, so the first refresh to pass 15 s places the first banner.
    if (Time::time() - bannerStartTime < 15) return;
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    RequestBanner();
}

void AdMobAds::setBannerVisible(bool visible) {
    if (!bannerView) return;
    if (visible)
        bannerView->show();
    else
        bannerView->hide();
}

void AdMobAds::onDestroy() {
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    // If another controller has already taken the instance in its awake, that newer pointer must
    // survive this one's destruction.
    if (ins == this) ins = nullptr;
}

void AdMobAds::describe(Describe<AdMobAds>& d) {
    d.field("loadingWindow", &AdMobAds::loadingWindow)
        .field("interstitialAdUnitId", &AdMobAds::interstitialAdUnitId)
        .field("bannerAdUnitId", &AdMobAds::bannerAdUnitId)
        .field("houseBuses", &AdMobAds::houseBuses)
        .op("RequestInterstitial", &AdMobAds::RequestInterstitial)
        .op("showInterstitial", &AdMobAds::showInterstitial)
        .op("RequestBanner", &AdMobAds::RequestBanner)
        .op("refreshBannerAd", &AdMobAds::refreshBannerAd);
}

}  // namespace bd
