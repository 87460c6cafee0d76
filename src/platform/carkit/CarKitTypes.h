#pragma once
namespace bd {
// Registers the car kit's components: the kit car, the route recorder and the ghost car.
void registerCarKitTypes();
}  // namespace bd
