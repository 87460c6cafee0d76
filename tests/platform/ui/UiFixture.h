#pragma once
// A world with a 1280x720 screen and one canvas, and helpers to place UI nodes in it.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace bd::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::setSize(1280, 720);
        canvasObj = world.createObject("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
        world.service<UiSystem>();  // as the app does: the service exists before the first frame
    }
    ~UiFixture() override { Screen::setSize(1280, 720); }

    // A node with a rectangle centred on `centre` (canvas units from the bottom-left corner).
    GameObject* node(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = world.createObject(name, parent ? parent : canvasObj);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        if (parent) {
            // Children are placed relative to their parent's bottom-left corner too.
            rt->anchorMin = rt->anchorMax = {0, 0};
        }
        return o;
    }
    GameObject* imageNode(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = node(name, parent, centre, size);
        o->addComponent<UiImage>();
        return o;
    }
    UiSystem& ui() { return world.service<UiSystem>(); }
    // A press and release at a screen point (origin bottom-left).
    void tap(Vec2 p, int id = UiSystem::kMousePointer) {
        ui().pointerDown(id, p);
        ui().pointerUp(id, p);
    }

    World world;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace bd::test
