#pragma once
// Every game component type that scene files may name, registered in one call.

namespace bd {

void registerGameTypes();

}  // namespace bd
