#pragma once
// Sits in the start-up scene: starts the ad service and, once it reports readiness, loads the
// vehicle screen.
#include "platform/core/Component.h"

namespace bd {

class AdMobAdsInitializer : public Component {
public:
    bool initialized = false;

    void InitializeAds();

    static void describe(Describe<AdMobAdsInitializer>& d);

protected:
    void start() override;
};

}  // namespace bd
