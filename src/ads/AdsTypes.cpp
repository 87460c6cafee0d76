/*
 * Registers the ad components under the string names that data uses for them.
 */
#include "ads/AdsTypes.h"

#include "ads/AdMobAds.h"
#include "ads/AdMobAdsInitializer.h"
#include "platform/core/Reflect.h"

namespace bd {

void registerAdsTypes() {
    Registry::add<AdMobAds>("AdMobAds");
    Registry::add<AdMobAdsInitializer>("AdMobAdsInitializer");
}

}  // namespace bd
