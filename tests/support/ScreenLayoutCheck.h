#pragma once
// What a player sees of the controls on a screen: every control that can be pressed lies
// inside the screen, nothing drawn after it covers it, and the labels on it are not hidden
// under an opaque picture. In the driving view a control also keeps clear of the other
// canvases' widgets (the dashboard under the driving controls, or over them). Each fault is
// one line naming the objects, so a failing size says what to move.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace bd::test {

inline std::string uiPath(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = o->name + (path.empty() ? "" : "/" + path);
    return path;
}

inline bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// A control a finger can use now: a pointer handler on an active object, and when it is a
// button, toggle or slider, one that is interactable.
inline bool isPressable(GameObject* o) {
    bool any = false;
    for (PointerHandler* h : pointerHandlersOn(o)) {
        if (auto* s = dynamic_cast<Selectable*>(h); s && !s->isInteractive()) continue;
        any = true;
    }
    return any;
}

// The box a graphic really paints: a text's glyphs rather than its whole rectangle.
inline UiRect paintedBox(const UiSystem::ShownGraphic& g) {
    auto* text = dynamic_cast<Text*>(g.graphic);
    if (!text) return g.bounds;
    TextLayout laid = text->layoutFor(g.layout);
    if (laid.glyphs.empty()) return UiRect{};
    Vec2 lo = laid.glyphs.front().min, hi = laid.glyphs.front().max;
    for (const PlacedGlyph& p : laid.glyphs) {
        lo = {std::min(lo.x, p.min.x), std::min(lo.y, p.min.y)};
        hi = {std::max(hi.x, p.max.x), std::max(hi.y, p.max.y)};
    }
    Vec2 a = g.layout.toScreen.apply(lo), b = g.layout.toScreen.apply(hi);
    float h = float(Screen::height());
    UiRect box{std::min(a.x, b.x), h - std::max(a.y, b.y), std::abs(b.x - a.x),
               std::abs(b.y - a.y)};
    return g.bounds.intersect(box);
}

inline float overlapArea(const UiRect& a, const UiRect& b) {
    UiRect o = a.intersect(b);
    return o.empty() ? 0.0f : o.width * o.height;
}

inline bool isSeen(const UiSystem::ShownGraphic& g) {
    return g.graphic->drawColor().a > 0.02f || g.graphic->raycastTarget;
}

inline bool insideScreen(const UiRect& r) {
    return r.x >= -0.5f && r.y >= -0.5f && r.right() <= float(Screen::width()) + 0.5f &&
           r.bottom() <= float(Screen::height()) + 0.5f;
}

inline std::string sizeName() {
    return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
}

// The faults of the controls under `within` (every control when null). `drivingView` adds the
// rule that controls and other canvases' widgets never overlap.
inline std::vector<std::string> controlLayoutFaults(World& world, const GameObject* within,
                                                    bool drivingView) {
    const std::vector<UiSystem::ShownGraphic> shown = world.service<UiSystem>().shownGraphics();
    std::vector<UiRect> painted;
    for (const auto& g : shown) painted.push_back(paintedBox(g));
    std::vector<std::string> faults;
    std::set<GameObject*> done;
    const float minOverlap = 1.0f;  // square pixels: touching edges are no overlap
    for (std::size_t i = 0; i < shown.size(); ++i) {
        GameObject* control = &shown[i].graphic->gameObject();
        if (!shown[i].graphic->raycastTarget || done.count(control) || !isPressable(control))
            continue;
        if (within && !isWithin(control, within)) continue;
        done.insert(control);
        const std::string name = uiPath(control);
        const UiRect box = shown[i].bounds;
        const Canvas* canvas = rootCanvasOf(*control);
        if (!insideScreen(box)) faults.push_back(name + " is not inside the screen");
        for (std::size_t j = 0; j < shown.size(); ++j) {
            GameObject* other = &shown[j].graphic->gameObject();
            if (j == i || isWithin(other, control) || !isSeen(shown[j])) continue;
            if (overlapArea(box, painted[j]) < minOverlap) continue;
            if (j > i) {
                faults.push_back(name + " is under " + uiPath(other));
            } else if (drivingView && rootCanvasOf(*other) != canvas) {
                faults.push_back(name + " lies over " + uiPath(other));
            }
        }
        // Its labels: inside the screen and not under an opaque picture.
        for (std::size_t k = i + 1; k < shown.size(); ++k) {
            GameObject* label = &shown[k].graphic->gameObject();
            if (!isWithin(label, control) || !dynamic_cast<Text*>(shown[k].graphic)) continue;
            if (painted[k].empty()) continue;
            if (!insideScreen(painted[k]))
                faults.push_back("label " + uiPath(label) + " is not inside the screen");
            for (std::size_t j = k + 1; j < shown.size(); ++j) {
                if (dynamic_cast<Text*>(shown[j].graphic)) continue;
                if (shown[j].graphic->drawColor().a < 0.9f) continue;  // a shade only dims
                if (isWithin(&shown[j].graphic->gameObject(), label)) continue;
                if (overlapArea(painted[k], painted[j]) >= minOverlap)
                    faults.push_back("label " + uiPath(label) + " is under " +
                                     uiPath(&shown[j].graphic->gameObject()));
            }
        }
    }
    return faults;
}

// The graphics drawn over `obj`'s painted area, or of another canvas under it: what hides
// or crowds a line the player must read.
inline std::vector<std::string> readableFaults(World& world, const GameObject* obj) {
    const std::vector<UiSystem::ShownGraphic> shown = world.service<UiSystem>().shownGraphics();
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (&shown[i].graphic->gameObject() != obj) continue;
        const UiRect box = paintedBox(shown[i]);
        if (!insideScreen(box)) faults.push_back(uiPath(obj) + " is not inside the screen");
        for (std::size_t j = 0; j < shown.size(); ++j) {
            GameObject* other = &shown[j].graphic->gameObject();
            if (j == i || isWithin(other, obj) || isWithin(obj, other) || !isSeen(shown[j]))
                continue;
            if (overlapArea(box, paintedBox(shown[j])) < 1.0f) continue;
            if (j > i)
                faults.push_back(uiPath(obj) + " is under " + uiPath(other));
            else if (rootCanvasOf(*other) != rootCanvasOf(*obj))
                faults.push_back(uiPath(obj) + " lies over " + uiPath(other));
        }
    }
    return faults;
}

}  // namespace bd::test
