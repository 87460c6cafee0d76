#pragma once
// Scene-data names of the walkers' components.
namespace bd {
void registerWalkerTypes();
}
