/*
 * Formats through AutomotiveGUI with the pattern "000" and writes nothing when the text reference
 * is empty.
 */
#include "hud/GaugeText.h"

#include "hud/AutomotiveGUI.h"

namespace bd {

std::string gaugeText(float value) {
    return AutomotiveGUI::formatNumber(value, "000");
}

void showGaugeText(const Ref<Text>& txt, float value) {
    if (Text* t = txt.get()) t->setText(gaugeText(value));
}

}  // namespace bd
