#pragma once
// Makes the renderer's components known to scene data by name.
namespace bd {

void registerRenderTypes();

}  // namespace bd
