#pragma once
// Scene-data names of the sound components.
namespace bd {
void registerSoundTypes();
}
