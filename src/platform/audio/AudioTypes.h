#pragma once

namespace bd {

// Registers the sound components for scene data.
void registerAudioTypes();

}  // namespace bd
