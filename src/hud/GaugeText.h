#pragma once
// The gauges' text format "000": rounded half away from zero to a whole number of at least
// three digits with leading zeros, a minus sign when negative.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

std::string gaugeText(float value);
void showGaugeText(const Ref<Text>& txt, float value);

}  // namespace bd
