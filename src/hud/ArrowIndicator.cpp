/*
 * Turns a number into a marker position and a text readout. setValue scales and offsets the input,
 * stores it, and then handles each enabled axis on its own: map, clamp if asked, move the marker.
 * Being enabled replays the stored value, so the marker matches it before the first new reading
 * arrives.
 */
#include "hud/ArrowIndicator.h"

#include <cmath>

#include "hud/NumberFormat.h"

namespace bd {

void ArrowIndicator::onEnable() {
    // The stored value is already offset and scaled, so both apply once more here.
    if (isActive && gameObject().activeInHierarchy()) setValue(value);
}

void ArrowIndicator::setValue(float newValue) {
    if (!isActive) return;
    value = valueOffSet + valueFactor * newValue;
    // A UI element's local position is its anchored position.
    RectTransform* marker = arrow.get();
    if (moveX) {
        // Only the widths of the two ranges matter, so a value of 0 sits at offSetX, not at minX.
        // With the defaults, 50 gives 50 * 230 / 200 = 57.5.
        currentX = offSetX + value * factorX * (maxX - minX) / (maxValue - minValue);
        if (clampX) {
            if (currentX < minX) {
                currentX = minX;
            } else if (currentX > maxX) {
                currentX = maxX;
            }
        }
        // Equal value limits divide by zero. A value of 0 then gives NaN, which passes the clamp
        // unchanged and must not reach the marker; other values give infinity, which the clamp
        // turns into an edge.
        if (marker && !std::isnan(currentX)) {
            marker->anchoredPosition.x = currentX;
        }
    }
    if (moveY) {
        currentY = offSetY + value * factorY * (maxY - minY) / (maxValue - minValue);
        if (clampY) {
            if (currentY < minY) {
                currentY = minY;
            } else if (currentY > maxY) {
                currentY = maxY;
            }
        }
        if (marker && !std::isnan(currentY)) {
            marker->anchoredPosition.y = currentY;
        }
    }
    // The readout shows the scaled value itself, so it can go on past the point where the marker
    // is held at an edge.
    showGaugeNumber(valueTxt, value);
}

void ArrowIndicator::describe(Describe<ArrowIndicator>& d) {
    using A = ArrowIndicator;
    d.field("isActive", &A::isActive)
        .field("arrow", &A::arrow)
        .field("value", &A::value)
        .field("valueFactor", &A::valueFactor)
        .field("valueOffSet", &A::valueOffSet)
        .field("maxValue", &A::maxValue)
        .field("minValue", &A::minValue)
        .field("moveX", &A::moveX)
        .field("currentX", &A::currentX)
        .field("factorX", &A::factorX)
        .field("offSetX", &A::offSetX)
        .field("maxX", &A::maxX)
        .field("minX", &A::minX)
        .field("clampX", &A::clampX)
        .field("moveY", &A::moveY)
        .field("currentY", &A::currentY)
        .field("factorY", &A::factorY)
        .field("offSetY", &A::offSetY)
        .field("maxY", &A::maxY)
        .field("minY", &A::minY)
        .field("clampY", &A::clampY)
        .field("valueTxt", &A::valueTxt)
        .op("setValue", &A::setValue);
}

}  // namespace bd
