/*
 * Turns a pair of values into a ball position: scaled by `factor` and `maxDistance`, limited to a
 * circle or a square, then written to the ball.
 */
#include "hud/CircleIndicator.h"

#include <algorithm>

namespace bd {

void CircleIndicator::onEnable() {
    // The stored pair is already scaled, so `factor` applies once more here.
    if (isActive && gameObject().activeInHierarchy()) setValue(value);
}

void CircleIndicator::setValue(Vec2 newValue) {
    RectTransform* rt = ball.get();
    if (!isActive || !rt) return;
    value = newValue * factor;
    Vec2 p = newValue * factor * maxDistance;
    const float length = glm::length(p);
    // Scaling the whole vector keeps its direction: with `maxDistance` 80, (120, 160) has length
    // 200 and becomes (48, 64). The circle wins when both limits are on. The square limits each
    // axis by itself, so a corner can lie further out than `maxDistance`.
    if (clampCircle && length > maxDistance) {
        p *= maxDistance / length;
    } else if (!clampCircle && clampSquare) {
        p.x = std::clamp(p.x, -maxDistance, maxDistance);
        p.y = std::clamp(p.y, -maxDistance, maxDistance);
    }
    rt->anchoredPosition = p;  // a UI element's local position
}

void CircleIndicator::describe(Describe<CircleIndicator>& d) {
    d.field("isActive", &CircleIndicator::isActive)
        .field("ball", &CircleIndicator::ball)
        .field("value", &CircleIndicator::value)
        .field("factor", &CircleIndicator::factor)
        .field("clampCircle", &CircleIndicator::clampCircle)
        .field("clampSquare", &CircleIndicator::clampSquare)
        .field("maxDistance", &CircleIndicator::maxDistance);
}

}  // namespace bd
