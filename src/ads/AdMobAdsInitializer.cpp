/*
 * Runs the ad service's start-up and moves on to the next scene from its completion callback, so
 * the scene change waits for that reply.
 */
#include "ads/AdMobAdsInitializer.h"

#include "platform/ads/AdService.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneManager.h"

namespace bd {

void AdMobAdsInitializer::start() {
    InitializeAds();
}

void AdMobAdsInitializer::InitializeAds() {
    // The callback may run after this component is destroyed; the Ref then tests false and neither
    // the flag nor the scene changes.
    Ref<AdMobAdsInitializer> self = this;
    world().service<AdService>().initialize([self](const InitializationStatus&) {
        if (!self) return;  // the start-up scene is gone already
        self->initialized = true;
        Log::info("AdMob Ads initialization complete.");
        SceneManager::loadScene("BusSelect");
    });
}

void AdMobAdsInitializer::describe(Describe<AdMobAdsInitializer>& d) {
    d.field("initialized", &AdMobAdsInitializer::initialized)
        .op("InitializeAds", &AdMobAdsInitializer::InitializeAds);
}

}  // namespace bd
