/*
 * Applies one entry of a colour list to a text and records its index, which enabling can apply
 * again and the toggle reads to pick the next one.
 */
#include "hud/ColorTxt.h"

namespace bd {

void ColorTxt::awake() {
    if (!txt) txt = getComponent<Text>();
    // The colour is read here, before `onEnable` can apply a stored index; read later, entry 0
    // could take a switched colour.
    if (updateIndexZero && !colors.empty() && txt) colors[0] = txt->color;
}

void ColorTxt::onEnable() {
    if (updateOnEnable && gameObject().activeInHierarchy() && gameObject().activeSelf()) {
        setColor(indexColor);
    }
}

void ColorTxt::setColor(int index) {
    if (!isActive || index < 0 || index >= static_cast<int>(colors.size())) return;
    // `indexColor` moves only when there is a text to colour, so it keeps matching the last colour
    // applied.
    if (Text* t = txt.get()) {
        t->color = colors[index];
        indexColor = index;
    }
}

void ColorTxt::toogleColor() {
    if (colors.size() >= 2) setColor(indexColor == 0 ? 1 : 0);
}

void ColorTxt::describe(Describe<ColorTxt>& d) {
    d.field("isActive", &ColorTxt::isActive)
        .field("txt", &ColorTxt::txt)
        .field("updateOnEnable", &ColorTxt::updateOnEnable)
        .field("updateIndexZero", &ColorTxt::updateIndexZero)
        .field("indexColor", &ColorTxt::indexColor)
        .field("colors", &ColorTxt::colors)
        .op("setColor", &ColorTxt::setColor)
        .op("toogleColor", &ColorTxt::toogleColor);
}

}  // namespace bd
