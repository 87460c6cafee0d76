#pragma once
// The level's ad controller. It loads one interstitial when it is created and shows it on
// request once loaded, and places a banner at the top of the screen, replacing it at most
// every 15 seconds when asked to refresh. When to show which ad is the level controller's
// decision; this class only talks to the ad service.
#include <memory>
#include <string>
#include <vector>

#include "ads/HouseAdCatalogue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class BannerView;
class InterstitialAd;

class AdMobAds : public Component {
public:
    Ref<GameObject> loadingWindow;  // optional overlay, hidden when the controller is created
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<BannerView> bannerView;
    float bannerStartTime = 0;         // game time of the last banner request; 0 until the first
    std::vector<HouseBus> houseBuses;  // the vehicle screen's buses, for the house ads

    // Settings: the ad unit ids.
    std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";

    static AdMobAds* ins;

    void RequestInterstitial();
    void showInterstitial();
    void RequestBanner();
    void refreshBannerAd();
    // Shows or hides the current banner (and keeps it); the level shows it only over its
    // windows.
    void setBannerVisible(bool visible);
    // Hands the ad service the promotions of the player's progress as it stands now.
    void supplyCatalogue();

    static void describe(Describe<AdMobAds>& d);

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace bd
