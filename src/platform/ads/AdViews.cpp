/*
 * Builds the UI objects that the banner and the interstitial are made of. canvas() makes a root,
 * and node() makes a child with its rectangle set, which image() and text() extend with the
 * component they draw with. Each returns the new object, so callers can use it as the parent of
 * the next.
 */
#include "platform/ads/AdViews.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace bd::adviews {

GameObject* canvas(World& world, const std::string& name, int sortingOrder) {
    GameObject* root = world.createObject(name);
    auto* c = root->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return root;
}

GameObject* node(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 position, Vec2 size) {
    GameObject* o = parent->world().createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // With the pivot in the centre, `position` places the middle of the rectangle, so callers
    // shift by half a size to sit flush with an edge.
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* image(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                  Vec2 position, Vec2 size, const Color& color, const std::string& sprite) {
    GameObject* o = node(parent, name, anchorMin, anchorMax, position, size);
    auto* img = o->addComponent<UiImage>();
    img->color = color;
    if (!sprite.empty()) {
        img->setSprite(sprite);
        // Sliced drawing keeps the panel's rounded corners in shape when it is stretched to a
        // strip or a card.
        if (sprite == "rounded_panel") img->imageType = ImageType::Sliced;
    }
    return o;
}

GameObject* text(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 position, Vec2 size, const std::string& value, int fontSize, bool bold,
                 TextAnchor alignment, const Color& color) {
    GameObject* o = node(parent, name, anchorMin, anchorMax, position, size);
    auto* t = o->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->bold = bold;
    t->alignment = alignment;
    t->color = color;
    // Labels are left out of pointer hits, so they do not cover what lies behind them.
    t->raycastTarget = false;
    return o;
}

}  // namespace bd::adviews
