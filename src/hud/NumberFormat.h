#pragma once
// The number formats of the dashboard texts: "000" (a whole number of at least three digits
// with leading zeros), "0" and "##0" (whole numbers), "0.0" and "##0.0" (one decimal). Values
// are rounded half away from zero, negative ones carry a minus sign, and the result is
// left-padded with spaces to `width` characters.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

std::string formatNumber(float value, const std::string& format, int width = 0);

// Writes `value` in the gauges' format "000" into the text, when there is one.
void showGaugeNumber(const Ref<Text>& txt, float value);

}  // namespace bd
