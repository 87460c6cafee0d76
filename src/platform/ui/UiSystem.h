#pragma once
// The world's UI service: lays canvases out against the current screen size, draws them into
// the frame's draw list (after the frame's updates, before the renderer), and routes pointer
// events to the topmost element under the pointer. Only what is shown can be hit: an element
// on an inactive object, a disabled graphic, a graphic that is not a pointer target or a point
// outside the masks above it receives nothing.
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayout.h"

namespace bd {

class Graphic;

class UiSystem : public WorldService {
public:
    static constexpr int kMousePointer = -1;

    explicit UiSystem(World& world) : world_(world) {}
    int order() const override { return -10; }  // drawn before the renderer reads the list
    void afterLateUpdate(World&) override {
        if (drawEachFrame) buildDrawList();
    }
    // Off when nothing draws the frames (a headless run): the list is then built only when
    // asked for, as a screenshot does.
    bool drawEachFrame = true;
    void onSceneCleared(World&) override;

    // This frame's quads (built after the frame's updates).
    const UiDrawList& drawList() const { return list_; }
    const UiDrawList& buildDrawList();

    // Pointer events in screen pixels (origin bottom-left, y up). A move of a pressed pointer
    // is a drag for the element it pressed.
    void pointerDown(int pointerId, Vec2 screen);
    void pointerMove(int pointerId, Vec2 screen);
    void pointerUp(int pointerId, Vec2 screen);
    // A pointer that went away without a release (a cancelled touch): the pressed element
    // gets its release, but no click.
    void pointerCancel(int pointerId);

    // Whether the pointer's last position is over a pointer target. On desktop, where the
    // mouse stands in for finger 0, asking about finger 0 asks about the mouse.
    bool isPointerOverUi(int pointerId = kMousePointer) const;
    void setMouseIsFingerZero(bool on) { mouseIsFingerZero_ = on; }

    // The object of the topmost pointer target at a screen point, or null.
    GameObject* raycast(Vec2 screen) const;
    // Every pointer target at the point, topmost first.
    std::vector<GameObject*> raycastAll(Vec2 screen) const;

    // Every graphic that is drawn now, in drawing order (the last one is on top), with the
    // box it covers in window pixels (cut to the masks above it). Layout checks read it.
    struct ShownGraphic {
        Graphic* graphic;
        UiLayout layout;
        UiRect bounds;
    };
    std::vector<ShownGraphic> shownGraphics() const;

private:
    struct Target {
        Graphic* graphic;
        UiLayout layout;
        UiRect clip;
        bool clipped;
    };
    struct Pointer {
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        bool down = false;
        Ref<GameObject> pressed;
        Ref<GameObject> hovered;
    };

    void collect(UiDrawList* list, std::vector<Target>* targets) const;
    void visit(GameObject& obj, const UiLayout& layout, const UiRect* clip, UiDrawList* list,
               std::vector<Target>* targets) const;
    GameObject* handlerAt(Vec2 screen) const;
    void setHover(int id, Pointer& p, GameObject* now);

    World& world_;
    UiDrawList list_;
    std::map<int, Pointer> pointers_;
    bool mouseIsFingerZero_ = false;
};

// The nearest object at or above `obj` with an enabled pointer handler on an active object.
GameObject* pointerHandlerObject(GameObject* obj);
std::vector<PointerHandler*> pointerHandlersOn(GameObject* obj);

}  // namespace bd
