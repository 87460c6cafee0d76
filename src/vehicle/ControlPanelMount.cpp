/*
 * Moves controls from this object's named groups into the matching canvas panels on creation. The
 * canvas is sought among the ancestors first, then by name in the world; without one nothing
 * moves.
 */
#include "vehicle/ControlPanelMount.h"

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace bd {

void ControlPanelMount::awake() {
    mount();
}

int ControlPanelMount::mount() {
    GameObject* canvas = nullptr;
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        // The loop runs on to the root, so the outermost canvas wins.
        if (o->getComponent<Canvas>()) canvas = o;
    }
    if (!canvas) canvas = world().find("Canvas");
    if (!canvas) return 0;
    int moved = 0;
    // Reparenting changes the child lists, so both loops walk copies.
    std::vector<GameObject*> groups(gameObject().children().begin(), gameObject().children().end());
    for (GameObject* group : groups) {
        GameObject* panel = canvas->find(group->name);
        // The search can find the group itself when this object sits under the canvas.
        if (!panel || panel == group || panel->isChildOf(&gameObject())) continue;
        std::vector<GameObject*> controls(group->children().begin(), group->children().end());
        for (GameObject* control : controls) {
            control->setParent(panel, false);
            ++moved;
        }
        group->setActive(false);
    }
    return moved;
}

void ControlPanelMount::describe(Describe<ControlPanelMount>& d) {
    (void)d;  // nothing to set: the children's names say where the controls go
}

}  // namespace bd
