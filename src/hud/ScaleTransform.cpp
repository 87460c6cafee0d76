/*
 * Keeps one uniform scale factor and writes it to the target's local scale. The starting factor is
 * read from the target in awake; later changes go through setScale, which snaps to the step grid,
 * clamps to the range, stores and applies, so stepping and resetting obey the same limits.
 */
#include "hud/ScaleTransform.h"

#include <cmath>

namespace bd {

void ScaleTransform::awake() {
    if (RectTransform* rt = rectTransform.get()) {
        currentScale = rt->gameObject().localScale().x;
    } else if (GameObject* obj = objTransform.get()) {
        currentScale = obj->localScale().x;
    } else {
        currentScale = 1;
    }
    initialScale = currentScale;
}

void ScaleTransform::onEnable() {
    if (updateOnEnable && isActive && gameObject().activeInHierarchy()) setScale(currentScale);
}

void ScaleTransform::setScale(float s) {
    if (!isActive) return;
    // With a step of 0.25, 0.8 loses 0.05 and becomes 0.75. The range check comes afterwards, so a
    // limit that lies off the grid can still be the stored scale.
    if (scaleStep != 0) s -= std::fmod(s, scaleStep);  // down to the step grid
    if (s < scaleMin) {
        s = scaleMin;
    } else if (s > scaleMax) {
        s = scaleMax;
    }
    currentScale = s;
    GameObject* target = rectTransform ? &rectTransform->gameObject() : objTransform.get();
    if (target) target->setLocalScale({s, s, s});
}

void ScaleTransform::scaleIn(float value) {
    setScale(currentScale + (value == 0 ? scaleStep : value));
}

void ScaleTransform::scaleOut(float value) {
    setScale(currentScale - (value == 0 ? scaleStep : value));
}

void ScaleTransform::scaleReset() {
    // The start value passes the grid and range too: a start of 0.9 with step 0.25 resets to 0.75.
    setScale(initialScale);
}

void ScaleTransform::describe(Describe<ScaleTransform>& d) {
    using S = ScaleTransform;
    d.field("isActive", &S::isActive)
        .field("rectTransform", &S::rectTransform)
        .field("objTransform", &S::objTransform)
        .field("updateOnEnable", &S::updateOnEnable)
        .field("currentScale", &S::currentScale)
        .field("scaleStep", &S::scaleStep)
        .field("scaleMin", &S::scaleMin)
        .field("scaleMax", &S::scaleMax)
        .op("setScale", &S::setScale)
        .op("scaleIn", &S::scaleIn)
        .op("scaleOut", &S::scaleOut)
        .op("scaleReset", &S::scaleReset);
}

}  // namespace bd
