#pragma once
// The in-house ad service: banners and full-screen interstitials that promote the game's own
// buses and levels, drawn with our UI toolkit on canvases above the game. The game supplies
// the catalogue of promotions (`setCatalogue`), so they only name what it really offers; with
// none, requests do not fill. It behaves like a mobile ads SDK as far as the game can tell:
// start-up completes after a short delay, an ad loads in the background and reports a loaded
// flag after `loadDelay` seconds of game time, an interstitial tells its closed listeners when
// the player closes it, and ads are released by their owner (and forgotten by the service when
// the scene ends).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace bd {

class BannerView;
class InterstitialAd;

struct InitializationStatus {
    bool ready = true;
};

// One promotion of the house catalogue.
struct HouseAd {
    std::string title;
    std::string body;
    std::string icon;  // a sprite of the icon atlas
    bool operator==(const HouseAd&) const = default;
};

class AdService : public WorldService {
public:
    explicit AdService(World& world) : world_(world) {}

    // Settings.
    double initDelay = 0.5;  // seconds of game time before start-up completes
    double loadDelay = 1.5;  // seconds of game time before an ad is loaded
    bool fill = true;        // false: requests never fill (as with no network)

    // Starts the service; `onComplete` runs once, after `initDelay`, between frames.
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return initialized_; }

    // The catalogue the ads draw from, in turn; a new one starts the turns afresh.
    void setCatalogue(std::vector<HouseAd> ads);
    const std::vector<HouseAd>& catalogue() const { return catalogue_; }
    const HouseAd* nextAd();  // null while the catalogue is empty
    bool fills() const { return fill && !catalogue_.empty(); }

    double now() const { return world_.time().time; }
    World& world() { return world_; }

    // What the service has seen, for reports and tests.
    int bannerLoads() const { return bannerLoads_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int visibleBanners() const;

    // Ads register themselves so the service can show banners once loaded.
    void track(const std::shared_ptr<BannerView>& banner);
    void countBannerLoad() { ++bannerLoads_; }
    void countInterstitialLoad() { ++interstitialLoads_; }
    void countInterstitialShown() { ++interstitialsShown_; }

    void beginFrame(World& world) override;
    void onSceneCleared(World& world) override;

private:
    World& world_;
    bool initialized_ = false;
    bool initPending_ = false;
    double initAt_ = 0;
    std::function<void(const InitializationStatus&)> onInit_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::vector<HouseAd> catalogue_;
    std::size_t nextAd_ = 0;
    int bannerLoads_ = 0;
    int interstitialLoads_ = 0;
    int interstitialsShown_ = 0;
};

}  // namespace bd
