#include "hud/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace bd {

std::string formatNumber(float value, const std::string& format, int width) {
    // A value from a zero full scale (not a number, or endless) shows as 0 rather than as
    // garbage; very large ones are held to what fits.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -1e15f, 1e15f);
    const bool oneDecimal = format.find('.') != std::string::npos;
    const bool threeDigits = format == "000";
    // llround rounds half away from zero, in tenths or in whole numbers.
    const long long n = std::llround(static_cast<double>(value) * (oneDecimal ? 10.0 : 1.0));
    const bool negative = n < 0;
    const unsigned long long a = static_cast<unsigned long long>(negative ? -n : n);
    std::string digits;
    if (oneDecimal) {
        digits = std::to_string(a / 10) + "." + std::to_string(a % 10);
    } else {
        digits = std::to_string(a);
        if (threeDigits && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    }
    if (negative) digits.insert(0, "-");
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
    return digits;
}

void showGaugeNumber(const Ref<Text>& txt, float value) {
    if (Text* t = txt.get()) t->setText(formatNumber(value, "000"));
}

}  // namespace bd
