/*
 * Keeps one number inside a range, turns pointer positions into that number and shows it through
 * the anchors of two rectangles. Pointer events go through valueAtScreenPoint to setValue, which
 * constrains, stores, redraws and then tells listeners. The range fields are public and can change
 * without a setter, so lateUpdate constrains the value again and refreshes the anchors.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace bd {

float Slider::constrain(float v) const {
    // The ends may be given in reverse, and std::clamp is undefined when its low bound exceeds its
    // high one.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and never equal itself, so setValue would notify on each
    // call.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float next = constrain(v);
    if (next == value_) return;
    value_ = next;
    // Stored and drawn before listeners run, so a listener that sets the same value again returns
    // at the equality test.
    updateVisuals();
    runAll(onValueChangedCalls, MessageArg{value_});
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: from 10 to 0, the value 7.5 gives
    // 0.25.
    if (maxValue == minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::awake() {
    // Scene data writes value_ directly, so it is constrained here, without telling listeners.
    value_ = constrain(value_);
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::lateUpdate() {
    // Scene data or code may have changed the range; keep the value inside it.
    float v = constrain(value_);
    // Listeners hear of this too: a value of 8 becomes 5 when maxValue drops to 5.
    if (v != value_) setValue(v);
    updateVisuals();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (reverse)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        float at = reverse ? 1 - t : t;
        // Both anchors meet at one point on the slider's axis. At t = 0.25 from right to left, the
        // handle sits at 0.75 and the fill covers 0.75 to 1.
        lo[axis] = hi[axis] = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

float Slider::valueAtScreenPoint(Vec2 screen) const {
    // The handle moves inside its parent; without a handle, the fill's parent; else the slider.
    const GameObject* area = &gameObject();
    if (RectTransform* h = handleRect.get(); h && h->gameObject().parent())
        area = h->gameObject().parent();
    else if (RectTransform* f = fillRect.get(); f && f->gameObject().parent())
        area = f->gameObject().parent();
    UiLayout l = UiLayout::of(*area);
    bool ok = false;
    Vec2 p = l.toScreen.inverse(&ok).apply(screen);
    // With no inverse the pointer has no place in the area, so the value stays.
    if (!ok) return value_;
    int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    float span = l.rectSize[axis];
    float t = span > 0 ? clamp01((p[axis] - l.rectMin[axis]) / span) : 0;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    // For a range of 0 to 10 and an area 200 wide starting at -100, a pointer at 50 gives t = 0.75
    // and the value 7.5, or 2.5 when reversed.
    return constrain(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractive()) setValue(valueAtScreenPoint(e.position));
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractive()) setValue(valueAtScreenPoint(e.position));
}

void Slider::describe(Describe<Slider>& d) {
    d.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChangedCalls)
        .op("setValue", &Slider::setValue);
}

}  // namespace bd
