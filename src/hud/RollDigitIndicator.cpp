#include "hud/RollDigitIndicator.h"

#include <cmath>

namespace bd {

// The image's designed UV position is digit 0. It is recorded when the drum is first
// initialised, before the refresh on enable moves the image.
void RollDigitIndicator::awake() {
    if (autoStartXY) {
        if (RawImage* img = rawImg.get()) {
            startX = img->uvRect.x;
            startY = img->uvRect.y;
        }
    }
}

void RollDigitIndicator::onEnable() {
    if (isActive && gameObject().activeInHierarchy()) setValue(rawValue);
}

void RollDigitIndicator::update() {
    if (debugUpdate) setValue(rawValue);
}

void RollDigitIndicator::setValue(float newValue) {
    if (!isActive) return;
    rawValue = newValue;
    value = std::fmod(factor * (valueOffSet + newValue), maxValue);
    if (!continuousMode) value = std::trunc(value);
    fraction = std::fabs(std::fmod(value / maxValue, 1.0f));

    RollDigitIndicator* next = sendValueToNext ? nextDigit.get() : nullptr;
    if (next && next != this) {
        // The last tenth of this drum's turn rolls the next drum; in step mode a roll passes
        // on through every drum showing 9.
        if (continuousMode) {
            next->rollOverFactor = value > 9 ? (fraction - 0.9f) * 10 : 0;
        } else {
            next->rollOverFactor = value >= 9 ? rollOverFactor : 0;
        }
        next->setValue(sendRaw ? rawValue : value);
    }

    const float offset = continuousMode ? fraction : fraction + rollOverFactor / 10;
    if (RawImage* img = rawImg.get()) {
        if (moveX) img->uvRect.x = startX + offset;
        if (moveY) img->uvRect.y = startY + offset;
    }
}

void RollDigitIndicator::describe(Describe<RollDigitIndicator>& d) {
    using R = RollDigitIndicator;
    d.field("isActive", &R::isActive)
        .field("rawImg", &R::rawImg)
        .field("rawValue", &R::rawValue)
        .field("value", &R::value)
        .field("factor", &R::factor)
        .field("valueOffSet", &R::valueOffSet)
        .field("continuousMode", &R::continuousMode)
        .field("moveX", &R::moveX)
        .field("moveY", &R::moveY)
        .field("autoStartXY", &R::autoStartXY)
        .field("startX", &R::startX)
        .field("startY", &R::startY)
        .field("sendValueToNext", &R::sendValueToNext)
        .field("sendRaw", &R::sendRaw)
        .field("nextDigit", &R::nextDigit)
        .field("fraction", &R::fraction)
        .field("rollOverFactor", &R::rollOverFactor)
        .field("debugUpdate", &R::debugUpdate)
        .op("setValue", &R::setValue);
}

}  // namespace bd
