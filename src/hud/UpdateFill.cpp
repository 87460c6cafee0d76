/*
 * Pushes the value of a slider or an image's fill amount into lists of sliders and images, when
 * enabled, every frame or on a direct call. The switches are tested in onEnable and update, not in
 * updateFill, so a direct call copies even while isActive is off.
 */
#include "hud/UpdateFill.h"

namespace bd {

void UpdateFill::onEnable() {
    if (isActive && onEnableCopy && gameObject().activeInHierarchy()) updateFill();
}

void UpdateFill::update() {
    if (isActive && updateEveryFrame) updateFill();
}

// The fill amount wins when both sources are set: it is copied last.
void UpdateFill::updateFill() {
    if (!toSliders.empty()) {
        if (Slider* from = fromSlider.get()) {
            for (const Ref<Slider>& to : toSliders) {
                if (to) to->setValue(from->value());
            }
        }
        if (UiImage* from = fromFill.get()) {
            for (const Ref<Slider>& to : toSliders) {
                if (to) to->setValue(from->fillAmount);
            }
        }
    }
    if (!toFills.empty()) {
        if (Slider* from = fromSlider.get()) {
            for (const Ref<UiImage>& to : toFills) {
                // The value is handed over without rescaling: a source slider standing at 5 passes
                // 5, not its share of the slider's range.
                if (to) to->setFillAmount(from->value());
            }
        }
        // With both sources set, each target is written twice in one call.
        if (UiImage* from = fromFill.get()) {
            for (const Ref<UiImage>& to : toFills) {
                if (to) to->setFillAmount(from->fillAmount);
            }
        }
    }
}

void UpdateFill::describe(Describe<UpdateFill>& d) {
    d.field("isActive", &UpdateFill::isActive)
        .field("onEnable", &UpdateFill::onEnableCopy)
        .field("update", &UpdateFill::updateEveryFrame)
        .field("fromSlider", &UpdateFill::fromSlider)
        .field("fromFill", &UpdateFill::fromFill)
        .field("toSliders", &UpdateFill::toSliders)
        .field("toFills", &UpdateFill::toFills)
        .op("updateFill", &UpdateFill::updateFill);
}

}  // namespace bd
