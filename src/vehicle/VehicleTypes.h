#pragma once
// Registers the bus and its controls for scene data.
namespace bd {

void registerVehicleTypes();

}  // namespace bd
