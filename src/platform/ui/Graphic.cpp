/*
 * Turns rectangles in a node's own units into window-pixel quads for the draw list, and resolves
 * scene references to graphics. addRect builds the corners and hands them to addQuad, which
 * transforms, reorders and clips them.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

namespace bd {

// Channels multiply, so an alpha of 0.8 under a tint alpha of 0.5 draws at 0.4.
Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::addQuad(UiDrawList& list, const UiLayout& layout, const UiRect* clip,
                      const Vec2 local[4], const Vec2 uv[4], const Color& color,
                      const std::shared_ptr<Texture>& texture) {
    if (color.a <= 0) return;
    UiQuad q;
    // Own corners are bottom-left, top-left, top-right, bottom-right; the draw list wants
    // top-left, top-right, bottom-right, bottom-left.
    static constexpr int kOrder[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        q.pos[i] = Screen::screenToWindow(layout.toScreen.apply(local[kOrder[i]]));
        q.uv[i] = uv[kOrder[i]];
    }
    q.color = color;
    q.texture = texture;
    if (clip) {
        q.clip = *clip;
        q.clipped = true;
    }
    list.add(std::move(q));
}

void Graphic::addRect(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo,
                      Vec2 hi, Vec2 uvMin, Vec2 uvMax, const Color& color,
                      const std::shared_ptr<Texture>& texture) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    // The bottom corners take uvMax.y because v grows downwards from the texture's top row while
    // local y grows upwards.
    Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    addQuad(list, layout, clip, local, uv, color, texture);
}

void readValue(const Json& v, Ref<Graphic>& out, ReadContext& ctx) {
    // The callback copies this pointer, not a reference to a local, so it depends only on `out`
    // staying in place.
    Ref<Graphic>* slot = &out;
    readObjectRef(v, ctx, [slot](GameObject* obj, std::string& why) {
        if (!obj) {
            *slot = nullptr;
            return true;
        }
        Graphic* g = obj->getComponent<Graphic>();
        // On failure the slot keeps its earlier value and `why` carries the reason; a null object,
        // in contrast, is accepted and clears the slot.
        if (!g) {
            why = "the object has no image, text or raw image";
            return false;
        }
        *slot = g;
        return true;
    });
}

void Graphic::describe(Describe<Graphic>& d) {
    d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bd
