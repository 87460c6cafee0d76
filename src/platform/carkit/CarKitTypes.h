#pragma once
namespace bd {
// Registers the car kit's components that scenes place: the route recorder and the ghost car.
// The kit car itself is placed as the game's controlled car, which builds on it.
void registerCarKitTypes();
}  // namespace bd
