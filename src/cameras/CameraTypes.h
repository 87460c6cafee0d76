#pragma once
// Registers the cameras and their development tools for scene data.
namespace bd {

void registerCameraTypes();

}  // namespace bd
