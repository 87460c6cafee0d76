/*
 * Turns saved purchases and unlocks into house ads, buses first in list order, then at most one
 * level.
 */
#include "ads/HouseAdCatalogue.h"

#include "platform/store/SaveStore.h"

namespace bd {

void HouseBus::describe(Describe<HouseBus>& d) {
    d.field("name", &HouseBus::name).field("price", &HouseBus::price);
}

std::vector<HouseAd> HouseAdCatalogue::build(const std::vector<HouseBus>& buses, int levelCount,
                                             int currentLevel) {
    const SaveStore& store = SaveStore::instance();
    std::vector<HouseAd> ads;
    for (std::size_t i = 1; i < buses.size(); ++i) {
        // A key never saved reads as 0, so the bus counts as not bought.
        if (store.getInt("VehiclePurchased_" + std::to_string(i), 0) == 1) continue;
        const HouseBus& bus = buses[i];
        ads.push_back({bus.name + ": " + std::to_string(bus.price) + " coins",
                       "Buy it on the bus screen and drive it in every level.", "coin"});
    }
    // Searches downwards and stops at the first unlocked level, even when it is the current one:
    // with levels 1 to 3 open and 3 being played, no level is promoted.
    for (int n = levelCount; n >= 1; --n) {
        if (store.getInt("LevelUnlocked_L" + std::to_string(n), 0) != 1) continue;
        if (n != currentLevel)
            ads.push_back({"Level " + std::to_string(n) + " is open",
                           "Pick it on level select and drive for three stars.", "star"});
        break;
    }
    return ads;
}

}  // namespace bd
