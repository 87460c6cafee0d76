#pragma once
// Registers the UI components under their scene-data names.
namespace bd {
void registerUiTypes();
}
