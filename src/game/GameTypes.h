#pragma once
// Every component type that scene files may name, the engine's and the game's, registered in
// one call.

namespace bd {

void registerGameTypes();

}  // namespace bd
