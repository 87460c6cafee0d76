/*
 * Runs the ad service on game time: beginFrame() completes a pending start-up, drops banners that
 * are gone or destroyed, then polls the rest so that loaded ones build their views. Banners are
 * held weakly, so their owners decide how long they live.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/ads/BannerView.h"

namespace bd {

void AdService::setCatalogue(std::vector<HouseAd> ads) {
    if (ads == catalogue_) return;  // the same promotions keep their turns
    catalogue_ = std::move(ads);
    nextAd_ = 0;
}

const HouseAd* AdService::nextAd() {
    if (catalogue_.empty()) return nullptr;
    // The counter only grows and the modulo wraps it: with three ads, counter 4 gives the second.
    // The pointer returned lasts only until the catalogue is replaced.
    const HouseAd& ad = catalogue_[nextAd_ % catalogue_.size()];
    ++nextAd_;
    return &ad;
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
    // Walks a copy, so a change to the list during poll() cannot upset the loop.
    auto now = banners_;
    for (const auto& w : now)
        if (auto b = w.lock()) b->poll();
}

void AdService::onSceneCleared(World&) {
    // The banners' views died with the scene; their owners release the rest.
    banners_.clear();
}

}  // namespace bd
