#pragma once
// Registers the scene utilities (action lists, key bindings, the developer console, motion
// helpers) under their scene-data names.
namespace bd {
void registerToolTypes();
}
