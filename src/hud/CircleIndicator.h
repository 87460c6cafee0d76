#pragma once
// A ball in a circle (the G meter): a pair of values places the ball, kept inside a circle or
// a square of `maxDistance`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace bd {

class CircleIndicator : public Component {
public:
    bool isActive = true;
    Ref<RectTransform> ball;
    Vec2 value{0, 0};
    float factor = 1;
    bool clampCircle = true;
    bool clampSquare = false;
    float maxDistance = 80;

    void setValue(Vec2 newValue);

    static void describe(Describe<CircleIndicator>& d);

protected:
    void onEnable() override;
};

}  // namespace bd
