#pragma once
// Scene-data names of the pedestrians and their figures.
namespace bd {
void registerPeopleTypes();
}
