#pragma once
// The UI pieces house ads are drawn with: a canvas above the game and rectangle nodes.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiEnums.h"

namespace bd {

class GameObject;
class World;

namespace adviews {

// A root canvas drawn above the game's own canvases.
GameObject* canvas(World& world, const std::string& name, int sortingOrder);
// A node anchored in its parent between `anchorMin` and `anchorMax`, offset and sized in
// canvas units (a stretched node takes its size from the anchors plus `size`).
GameObject* node(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 position, Vec2 size);
GameObject* image(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                  Vec2 position, Vec2 size, const Color& color, const std::string& sprite = "");
GameObject* text(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 position, Vec2 size, const std::string& value, int fontSize, bool bold,
                 TextAnchor alignment, const Color& color);

}  // namespace adviews
}  // namespace bd
