#pragma once
// Registers the title screen, level select and vehicle screen components for scene data.
namespace bd {
void registerMenuTypes();
}
