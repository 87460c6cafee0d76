#pragma once
// A named picture inside a texture: its sub-rectangle, its size in pixels and the border that
// stays unstretched when the picture is sliced (left, bottom, right, top, in pixels).
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Texture.h"

namespace bd {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // null: no sprite (a plain colour)
    Vec2 uvMin{0, 0};                  // v = 0 at the texture's top row
    Vec2 uvMax{1, 1};
    Vec2 pixelSize{0, 0};
    Vec4 border{0, 0, 0, 0};

    explicit operator bool() const { return texture != nullptr; }
};

// Scene data names a sprite of the shared atlas: "sprite": "star". An empty name clears it.
void readValue(const Json& v, Sprite& out, ReadContext& ctx);

}  // namespace bd
