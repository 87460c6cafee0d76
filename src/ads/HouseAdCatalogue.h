#pragma once
// The promotions the game hands the house ad service: each bus of the vehicle screen that the
// player has not bought yet, with its price, and the newest open level. They name only what
// the player can really find on the bus screen and on level select.
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Reflect.h"

namespace bd {

// A bus as the vehicle screen sells it; element i of a list is bus i.
struct HouseBus {
    std::string name;
    int price = 0;  // coins

    static void describe(Describe<HouseBus>& d);
};

class HouseAdCatalogue {
public:
    // From the saved progress: the buses not bought ("VehiclePurchased_i"; bus 0 is the
    // starter), and the highest of levels 1 to `levelCount` that is unlocked
    // ("LevelUnlocked_Ln") unless it is `currentLevel`, the one being played.
    static std::vector<HouseAd> build(const std::vector<HouseBus>& buses, int levelCount,
                                      int currentLevel);
};

}  // namespace bd
