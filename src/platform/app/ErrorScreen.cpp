/*
 * Builds a static screen from a canvas and three child objects, each placed by one helper from
 * anchors and edge offsets. The problems are joined into one string, so a single Text shows the
 * whole list.
 */
#include "platform/app/ErrorScreen.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace bd {

namespace {
GameObject* node(World& world, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 offsetMin, Vec2 offsetMax) {
    GameObject* o = world.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    // With a centred pivot, the edge offsets turn into a size difference and a midpoint: the
    // title's {40, -110} and {-40, -30} give sizeDelta {-80, 80} and anchoredPosition {0, -70}.
    rt->sizeDelta = offsetMax - offsetMin;
    rt->anchoredPosition = (offsetMin + offsetMax) * 0.5f;
    return o;
}
}  // namespace

void ErrorScreen::show(World& world, const std::string& sceneName, const SceneProblems& problems) {
    GameObject* canvas = world.createObject("ErrorCanvas");
    canvas->addComponent<Canvas>();
    GameObject* bg = node(world, "Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    bg->addComponent<UiImage>()->color = {0.09f, 0.1f, 0.13f, 1};

    GameObject* title = node(world, "Title", canvas, {0, 1}, {1, 1}, {40, -110}, {-40, -30});
    auto* t = title->addComponent<Text>();
    t->text = "The scene \"" + sceneName + "\" could not be loaded";
    t->fontSize = 36;
    t->bold = true;
    t->color = {1, 0.55f, 0.35f, 1};

    std::string lines;
    int shown = 0;
    for (const SceneProblem& p : problems) {
        if (shown == kMaxLines) break;
        lines += p.text() + "\n";
        ++shown;
    }
    // The loop stops at kMaxLines, so 15 problems list 12 and add "... and 3 more"; exactly 12 add
    // nothing.
    if (problems.size() > static_cast<std::size_t>(shown)) {
        lines += "... and " + std::to_string(problems.size() - shown) + " more\n";
    }
    lines += "\nFix the file and start the game again. Escape quits.";
    GameObject* body = node(world, "Problems", canvas, {0, 0}, {1, 1}, {40, 40}, {-40, -130});
    auto* b = body->addComponent<Text>();
    b->text = lines;
    b->fontSize = 20;
    b->color = {0.92f, 0.93f, 0.95f, 1};
}

}  // namespace bd
