#include "hud/MapStopMarks.h"

#include <algorithm>
#include <string>

#include "objectives/BusStop.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace bd {

int MapStopMarks::waitingAt(const BusStop& stop) {
    int n = 0;
    for (const Ref<GameObject>& p : stop.passengers) n += p ? 1 : 0;
    return n;
}

void MapStopMarks::start() {
    // The stops belong to the scene and stay for its lifetime: they are gathered once.
    for (BusStop* stop : world().findObjectsOfType<BusStop>(true)) {
        GameObject* mark = world().instantiate(markTemplate, &gameObject());
        if (!mark) return;  // the template's fault is logged where it is read
        mark->setActive(false);
        stops_.push_back(stop);
        marks.push_back(mark);
    }
}

void MapStopMarks::lateUpdate() {
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        GameObject* mark = marks[i].get();
        if (!mark) continue;
        BusStop* stop = stops_[i].get();
        const int waiting = stop && stop->gameObject().activeInHierarchy() ? waitingAt(*stop) : 0;
        if (waiting > 0 && mapCamera)
            place(*mark, stop->gameObject().position(), waiting);
        else if (mark->activeSelf())
            mark->setActive(false);
    }
}

// The map shows the camera's picture stretched over this node: a point `size` world units
// above or beside the camera's centre (times the picture's width to height) lies on the edge.
void MapStopMarks::place(GameObject& mark, const Vec3& stopPosition, int waiting) {
    auto* area = getComponent<RectTransform>();
    auto* rt = mark.getComponent<RectTransform>();
    if (!area || !rt) return;
    const Vec2 size = area->size();
    const Camera& cam = *mapCamera;
    const GameObject& eye = cam.gameObject();
    const float halfHeight = std::max(cam.orthographicSize, 0.01f);
    const float halfWidth = halfHeight * (size.y > 0 ? size.x / size.y : 1.0f);
    const Vec3 d = stopPosition - eye.position();
    Vec2 at{dot(d, eye.right()) / halfWidth, dot(d, eye.up()) / halfHeight};  // -1..1 on the map

    // A stop off the map is held on its edge, a mark's half width inside, toward the stop.
    const Vec2 markSize = rt->size();
    const Vec2 limit{size.x > markSize.x ? 1 - markSize.x / size.x : 0,
                     size.y > markSize.y ? 1 - markSize.y / size.y : 0};
    const float over = std::max(std::abs(at.x) / std::max(limit.x, 1e-3f),
                                std::abs(at.y) / std::max(limit.y, 1e-3f));
    const bool onEdge = over > 1;
    if (onEdge) at /= over;

    rt->anchorMin = rt->anchorMax = Vec2{0.5f, 0.5f};
    rt->anchoredPosition = Vec2{at.x * size.x / 2, at.y * size.y / 2};
    if (auto* img = mark.getComponent<UiImage>()) img->color.a = onEdge ? edgeAlpha : 1.0f;
    if (GameObject* count = mark.find("Count"))
        if (auto* t = count->getComponent<Text>()) t->setText(std::to_string(waiting));
    if (!mark.activeSelf()) mark.setActive(true);
}

void MapStopMarks::describe(Describe<MapStopMarks>& d) {
    d.field("mapCamera", &MapStopMarks::mapCamera)
        .field("markTemplate", &MapStopMarks::markTemplate)
        .field("edgeAlpha", &MapStopMarks::edgeAlpha);
}

}  // namespace bd
