#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/ads/BannerView.h"

namespace bd {

const std::vector<HouseAd>& AdService::catalogue() {
    static const std::vector<HouseAd> ads = {
        {"New bus in the depot!",
         "The City Express: more seats, more fares. Find it on the bus screen.", "coin"},
        {"Chapter 2 is open",
         "Night routes through the harbour district. Can you park in the dark?", "star"},
        {"Suspension Lift", "Clear every kerb: the lift unlocks on level 3.", "arrow"},
        {"Torque Boost", "Climb the hills with a full load: the boost unlocks on level 6.", "next"},
        {"Three stars, every stop", "No crashes, full bonus. Replay a level to beat your best.",
         "star"},
    };
    return ads;
}

const HouseAd& AdService::nextAd() {
    const auto& ads = catalogue();
    const HouseAd& ad = ads[nextAd_ % ads.size()];
    ++nextAd_;
    return ad;
}

void AdService::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (initialized_) {
        if (onComplete) onComplete(InitializationStatus{});
        return;
    }
    onInit_ = std::move(onComplete);
    initPending_ = true;
    initAt_ = now() + initDelay;
}

int AdService::visibleBanners() const {
    int n = 0;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->isVisible()) ++n;
    return n;
}

void AdService::track(const std::shared_ptr<BannerView>& banner) {
    banners_.push_back(banner);
}

void AdService::beginFrame(World&) {
    if (initPending_ && now() >= initAt_) {
        initPending_ = false;
        initialized_ = true;
        auto done = std::move(onInit_);
        onInit_ = nullptr;
        if (done) done(InitializationStatus{});
    }
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) {
        auto b = w.lock();
        return !b || b->isDestroyed();
    });
    auto now = banners_;
    for (const auto& w : now)
        if (auto b = w.lock()) b->poll();
}

void AdService::onSceneCleared(World&) {
    // The banners' views died with the scene; their owners release the rest.
    banners_.clear();
}

}  // namespace bd
