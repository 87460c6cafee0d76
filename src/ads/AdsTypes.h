#pragma once
// Scene-data names of the ad components.
namespace bd {
void registerAdsTypes();
}
