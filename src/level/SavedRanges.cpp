#include "level/SavedRanges.h"

#include <cfloat>
#include <climits>

#include "level/GraphicsQuality.h"
#include "vehicle/InputManager.h"

namespace bd {

std::vector<SaveStore::ValueRange> SavedRanges::table() {
    using R = SaveStore::ValueRange;
    // clang-format off
    return {
        // Key                          family  min            max
        R{"TotalCoins",                 false,  INT_MIN,       INT_MAX},  // may go below 0
        R{"CurrentLevelIndex",          false,  kFirstLevel,   kLastLevel},
        // The bus list of the scene bounds it further where a bus is picked.
        R{"SelectedVehicle",            false,  0,             INT_MAX},
        R{"SuspensionLiftUnlocked",     false,  0,             1},
        R{"TorqueBoostUnlocked",        false,  0,             1},
        R{"UserRatedGame",              false,  0,             1},
        R{"AdsCounter",                 false,  0,             2},
        R{"SteeringSensitivity",        false,  kSteeringSensitivityMin, kSteeringSensitivityMax},
        R{"SteeringControlType",        false,  0,             2},
        R{"SpeedDisplay",               false,  1,             2},
        // The settings slider's range; below 1 the traffic's own rule applies.
        R{"TrafficDensity",             false,  INT_MIN,       25},
        R{"DrawDistance",               false,  100,           1000},
        R{"LastSpawnPointIndex",        false,  -1,            INT_MAX},
        R{"Quality",                    false,  GraphicsQuality::Low, GraphicsQuality::Auto},
        R{"AutoQualityStep",            false,  0,             INT_MAX},  // its reader clamps
        R{"LevelUnlocked_L",            true,   0,             1},
        R{"LevelPlayed_L",              true,   0,             1},
        R{"LevelStars_L",               true,   0,             3},
        R{"VehiclePurchased_",          true,   0,             1},
        R{"SecretFound_",               true,   0,             1},
        R{"QuestCompleted_",            true,   0,             1},
        R{"HintShown_",                 true,   0,             1},
        // A full tank at most, and something in it: an empty tank would fail the level at once.
        R{"Fuel_",                      true,   FLT_TRUE_MIN,  1},
    };
    // clang-format on
}

}  // namespace bd
