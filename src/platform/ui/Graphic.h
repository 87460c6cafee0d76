#pragma once
// The base of everything the UI draws (texts, images, raw images). A graphic has a colour,
// can be a pointer target, and adds its quads to the draw list when its object is active and
// it is enabled. Buttons and toggles tint it without touching its own colour.
#include "platform/core/Component.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayout.h"

namespace bd {

class ReadContext;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // The colour drawn this frame: colour times the tint of a button or toggle.
    Color drawColor() const;
    void setTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }

    // Adds this graphic's quads; `clip` is the mask rectangle in window pixels, or null.
    virtual void populate(UiDrawList& list, const UiLayout& layout, const UiRect* clip) = 0;

    static void describe(Describe<Graphic>& d);

protected:
    Graphic() = default;
    // A quad from four corners in the node's own units (bottom-left, top-left, top-right,
    // bottom-right) and the texture coordinates for the same corners.
    static void addQuad(UiDrawList& list, const UiLayout& layout, const UiRect* clip,
                        const Vec2 local[4], const Vec2 uv[4], const Color& color,
                        const std::shared_ptr<Texture>& texture);
    // An upright rectangle in own units with a texture sub-rectangle (v = 0 at the top row).
    static void addRect(UiDrawList& list, const UiLayout& layout, const UiRect* clip, Vec2 lo,
                        Vec2 hi, Vec2 uvMin, Vec2 uvMax, const Color& color,
                        const std::shared_ptr<Texture>& texture);

private:
    Color tint_;
};

// A reference to any graphic on the named object (image, text or raw image).
void readValue(const Json& v, Ref<Graphic>& out, ReadContext& ctx);

}  // namespace bd
