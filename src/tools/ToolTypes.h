#pragma once
// Registers the scene utilities (action lists, motion helpers) under their scene-data names.
namespace bd {
void registerToolTypes();
}
