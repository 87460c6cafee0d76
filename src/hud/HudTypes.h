#pragma once
// Registers the dashboard and its widgets under their scene-data names.
namespace bd {
void registerHudTypes();
}
