/*
 * Applies one entry of a colour list to an image or raw image and remembers its index. Waking
 * finds the target and may capture its colour into entry 0; enabling can then apply the remembered
 * index again.
 */
#include "hud/ColorImg.h"

namespace bd {

void ColorImg::awake() {
    if (!image) image = getComponent<UiImage>();
    if (!image && !rawImage) rawImage = getComponent<RawImage>();
    if (updateIndexZero && !colors.empty()) {
        // Colour 0 is the colour the graphic was designed with.
        if (UiImage* img = image.get()) {
            colors[0] = img->color;
        } else if (RawImage* raw = rawImage.get()) {
            colors[0] = raw->color;
        }
    }
}

void ColorImg::onEnable() {
    if (updateOnEnable && gameObject().activeInHierarchy() && gameObject().activeSelf()) {
        setColor(indexColor);
    }
}

void ColorImg::setColor(int index) {
    // An inactive component or an index outside the list changes neither the colour nor
    // `indexColor`.
    if (!isActive || index < 0 || index >= static_cast<int>(colors.size())) return;
    if (UiImage* img = image.get()) {
        img->color = colors[index];
        indexColor = index;
    }
    if (RawImage* raw = rawImage.get()) {
        raw->color = colors[index];
        indexColor = index;
    }
}

void ColorImg::toogleColor() {
    // Each index other than 0 goes back to 0, so from colour 2 the next switches show 0, then 1.
    // With fewer than two colours there is nothing to switch to.
    if (colors.size() >= 2) setColor(indexColor == 0 ? 1 : 0);
}

void ColorImg::describe(Describe<ColorImg>& d) {
    d.field("isActive", &ColorImg::isActive)
        .field("image", &ColorImg::image)
        .field("rawImage", &ColorImg::rawImage)
        .field("updateOnEnable", &ColorImg::updateOnEnable)
        .field("updateIndexZero", &ColorImg::updateIndexZero)
        .field("indexColor", &ColorImg::indexColor)
        .field("colors", &ColorImg::colors)
        .op("setColor", &ColorImg::setColor)
        .op("toogleColor", &ColorImg::toogleColor);
}

}  // namespace bd
