/*
 * Scrolls a tape image and passes the heading on to a text, both from one value. Each `setValue`
 * places the tape from the recorded start position and not from where it was last, so rounding
 * errors do not add up over a drive.
 */
#include "hud/CompassBar.h"

#include "hud/NumberFormat.h"

namespace bd {

// The image's designed UV rectangle places heading 0. It is recorded when the tape is first
// initialised, before the refresh on enable moves the image.
void CompassBar::awake() {
    // With `autoStart` off the start fields keep the values they were given, and the tape is
    // placed from those.
    if (!autoStart) return;
    if (RawImage* img = rawImg.get()) {
        startX = img->uvRect.x;
        startY = img->uvRect.y;
        startWidth = img->uvRect.width;
        startHeight = img->uvRect.height;
    }
}

void CompassBar::onEnable() {
    if (isActive && gameObject().activeInHierarchy()) setValue(heading);
}

void CompassBar::setValue(float value) {
    if (!isActive) return;
    heading = value;
    if (moveX) {
        if (RawImage* img = rawImg.get()) {
            // With `factor` 1, no offset and `maxValue` 360, heading 90 moves the rectangle by
            // 0.25 of the texture's width. `maxValue` must not be 0.
            img->uvRect.x = startX + factor * (headingOffSet + value) / maxValue;
        }
    }
    // One turn is added to a negative heading, so -90 is shown as 270; the tape above uses the
    // value as given.
    showGaugeNumber(headingTxt, heading < 0 ? heading + 360 : heading);
}

void CompassBar::describe(Describe<CompassBar>& d) {
    using C = CompassBar;
    d.field("rawImg", &C::rawImg)
        .field("headingTxt", &C::headingTxt)
        .field("heading", &C::heading)
        .field("headingOffSet", &C::headingOffSet)
        .field("factor", &C::factor)
        .field("maxValue", &C::maxValue)
        .field("isActive", &C::isActive)
        .field("moveX", &C::moveX)
        .field("autoStart", &C::autoStart)
        .field("startX", &C::startX)
        .field("startY", &C::startY)
        .field("startWidth", &C::startWidth)
        .field("startHeight", &C::startHeight)
        .op("setValue", &C::setValue);
}

}  // namespace bd
