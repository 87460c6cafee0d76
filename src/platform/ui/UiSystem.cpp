/*
 * Draws the UI and routes pointer input to it. One walk over the canvases serves both: it either
 * fills the draw list or gathers hit targets, so what is hit follows what is drawn. Pointer calls
 * find the handler under a position, keep each pointer's hovered and pressed object in pointers_,
 * and send enter, exit, down, drag, up and click from that. Handlers may change the scene, so
 * entries are looked up again after they have run.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Screen.h"

namespace bd {

std::vector<PointerHandler*> pointerHandlersOn(GameObject* obj) {
    std::vector<PointerHandler*> out;
    if (!obj || obj->isDestroyed() || !obj->activeInHierarchy()) return out;
    for (const auto& c : obj->components()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    }
    return out;
}

// Lets a press on a child graphic, such as a button's label, reach the handler on an ancestor.
GameObject* pointerHandlerObject(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent()) {
        if (!pointerHandlersOn(o).empty()) return o;
    }
    return nullptr;
}

void UiSystem::onSceneCleared(World&) {
    pointers_.clear();
    list_.clear();
}

const UiDrawList& UiSystem::buildDrawList() {
    list_.clear();
    collect(&list_, nullptr);
    return list_;
}

// Either output may be null. The stable sort keeps canvases of equal sortingOrder in world order.
void UiSystem::collect(UiDrawList* list, std::vector<Target>* targets) const {
    std::vector<Canvas*> canvases;
    for (GameObject* o : world_.allObjects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        Canvas* c = o->getComponent<Canvas>();
        // Only root canvases start a walk; nested ones are reached through their parents.
        if (c && c->isActiveAndEnabled() && rootCanvasOf(*o) == c) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        visit(c->gameObject(), UiLayout::ofCanvas(*c), nullptr, list, targets);
}

// An object's graphics come before its children's, so children and later siblings lie on top. An
// inactive object hides its whole subtree. A null `clip` means no clipping.
void UiSystem::visit(GameObject& obj, const UiLayout& layout, const UiRect* clip, UiDrawList* list,
                     std::vector<Target>* targets) const {
    if (obj.isDestroyed() || !obj.activeSelf()) return;
    Mask* mask = obj.getComponent<Mask>();
    bool masking = mask && mask->isActiveAndEnabled();
    for (Graphic* g : obj.getComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        // A mask whose graphic is hidden is not drawn, yet it still becomes a hit target below.
        if (list && !(masking && !mask->showMaskGraphic)) g->populate(*list, layout, clip);
        if (targets) targets->push_back({g, layout, clip ? *clip : UiRect{}, clip != nullptr});
    }
    UiRect inner;
    const UiRect* childClip = clip;
    if (masking) {
        // The clip is the upright box around the mask, even a rotated one, and applies to children
        // only. Nested masks narrow it further. `inner` lives in this call, so targets store a
        // copy of the rectangle rather than the pointer.
        inner = layout.windowBounds();
        if (clip) inner = inner.intersect(*clip);
        childClip = &inner;
    }
    // Copy: drawing never changes the tree, but a text's font load may log, and logging code
    // must not see a list that is being walked.
    std::vector<GameObject*> children = obj.children();
    for (GameObject* child : children) {
        visit(*child, UiLayout::ofChild(layout, *child), childClip, list, targets);
    }
}

std::vector<GameObject*> UiSystem::raycastAll(Vec2 screen) const {
    std::vector<Target> targets;
    collect(nullptr, &targets);
    std::vector<GameObject*> out;
    Vec2 window = Screen::screenToWindow(screen);
    // Reverse draw order puts the frontmost hit first. Clips are in window pixels and layouts in
    // screen pixels, hence the two forms of the point. An object with several hit graphics appears
    // once for each.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (it->clipped && !it->clip.contains(window)) continue;
        if (!it->layout.containsScreenPoint(screen)) continue;
        out.push_back(&it->graphic->gameObject());
    }
    return out;
}

std::vector<UiSystem::ShownGraphic> UiSystem::shownGraphics() const {
    std::vector<Target> targets;
    collect(nullptr, &targets);
    std::vector<ShownGraphic> out;
    for (const Target& t : targets) {
        UiRect bounds = t.layout.windowBounds();
        if (t.clipped) bounds = bounds.intersect(t.clip);
        out.push_back({t.graphic, t.layout, bounds});
    }
    return out;
}

GameObject* UiSystem::raycast(Vec2 screen) const {
    std::vector<GameObject*> all = raycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

// Only the frontmost hit counts: if neither it nor an ancestor handles pointers, the result is
// null even when a handler lies behind it.
GameObject* UiSystem::handlerAt(Vec2 screen) const {
    return pointerHandlerObject(raycast(screen));
}

namespace {
PointerEvent makeEvent(int id, Vec2 pos, Vec2 delta, Vec2 press) {
    PointerEvent e;
    e.pointerId = id;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = press;
    return e;
}
}  // namespace

void UiSystem::setHover(int id, Pointer& p, GameObject* now) {
    GameObject* before = p.hovered.get();
    if (before == now) return;
    PointerEvent e = makeEvent(id, p.position, {0, 0}, p.pressPosition);
    for (PointerHandler* h : pointerHandlersOn(before)) h->onPointerExit(e);
    // Updated between the two rounds, so exit handlers run before the new object is recorded and
    // enter handlers after.
    p.hovered = now;
    for (PointerHandler* h : pointerHandlersOn(now)) h->onPointerEnter(e);
}

void UiSystem::pointerDown(int id, Vec2 screen) {
    Pointer& p = pointers_[id];
    if (p.down) pointerUp(id, p.position);  // a press without its release: close it first
    // Looked up again, since the handlers run by pointerUp may have led to the table being
    // cleared.
    Pointer& q = pointers_[id];
    q.position = screen;
    q.pressPosition = screen;
    q.down = true;
    GameObject* target = handlerAt(screen);
    setHover(id, q, target);
    // Remembered for the whole press: drags go to this object even after the pointer leaves it,
    // and a click needs the release to land on it.
    q.pressed = target;
    PointerEvent e = makeEvent(id, screen, {0, 0}, screen);
    for (PointerHandler* h : pointerHandlersOn(target)) h->onPointerDown(e);
}

void UiSystem::pointerMove(int id, Vec2 screen) {
    Pointer& p = pointers_[id];
    Vec2 delta = screen - p.position;
    p.position = screen;
    if (p.down) {
        if (delta != Vec2(0, 0)) {
            PointerEvent e = makeEvent(id, screen, delta, p.pressPosition);
            for (PointerHandler* h : pointerHandlersOn(p.pressed.get())) h->onDrag(e);
        }
        // Touches hover only while pressed; the mouse hovers always.
    }
    Pointer& q = pointers_[id];
    if (q.down || id == kMousePointer) setHover(id, q, handlerAt(screen));
}

void UiSystem::pointerUp(int id, Vec2 screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    Vec2 delta = screen - p.position;
    p.position = screen;
    // Cleared before any handler runs, so a nested pointerUp for this pointer returns at once.
    p.down = false;
    GameObject* pressed = p.pressed.get();
    p.pressed.reset();
    PointerEvent e = makeEvent(id, screen, delta, p.pressPosition);
    for (PointerHandler* h : pointerHandlersOn(pressed)) h->onPointerUp(e);
    // Found after the up handlers, so changes they make to the UI count. Pressing a button,
    // sliding off and releasing gives it an up but no click.
    GameObject* under = handlerAt(screen);
    if (pressed && under == pressed) {
        for (PointerHandler* h : pointerHandlersOn(pressed)) h->onPointerClick(e);
    }
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    // The mouse still points somewhere after a release, while a lifted finger hovers over nothing.
    if (id == kMousePointer)
        setHover(id, again->second, handlerAt(screen));
    else
        setHover(id, again->second, nullptr);
}

// Ends a press without a click: the pressed object gets its up, the hovered one its exit, and the
// pointer is forgotten.
void UiSystem::pointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.down) {
        GameObject* pressed = p.pressed.get();
        p.down = false;
        p.pressed.reset();
        PointerEvent e = makeEvent(id, p.position, {0, 0}, p.pressPosition);
        for (PointerHandler* h : pointerHandlersOn(pressed)) h->onPointerUp(e);
    }
    auto again = pointers_.find(id);
    if (again != pointers_.end()) setHover(id, again->second, nullptr);
    pointers_.erase(id);
}

bool UiSystem::isPointerOverUi(int id) const {
    auto it = pointers_.find(id);
    // Id 0 falls back to the mouse only when no pointer 0 has an entry.
    if (it == pointers_.end() && id == 0 && mouseIsFingerZero_) it = pointers_.find(kMousePointer);
    if (it == pointers_.end()) return false;
    // Any raycast target counts, with or without a handler. A released pointer keeps its entry, so
    // it is tested at its last position.
    return raycast(it->second.position) != nullptr;
}

}  // namespace bd
