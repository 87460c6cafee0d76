#pragma once
// One drum of a mechanical counter: a strip of the ten digits scrolled through a raw image's
// UV rectangle. A counter is a chain of drums, lowest digit first, each driving the next
// higher one through `nextDigit` and rolling it over in the last tenth of its own turn.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"

namespace bd {

class RollDigitIndicator : public Component {
public:
    bool isActive = true;
    Ref<RawImage> rawImg;
    float rawValue = 0;
    float value = 0;   // digit 0..10, fractional in continuous mode
    float factor = 1;  // on (input + offset): 0.1 selects the tens, 0.01 the hundreds
    float valueOffSet = 0;
    bool continuousMode = false;
    bool moveX = false;
    bool moveY = true;
    bool autoStartXY = true;
    float startX = 0;
    float startY = 0;
    bool sendValueToNext = false;
    bool sendRaw = false;
    Ref<RollDigitIndicator> nextDigit;
    float maxValue = 10;  // digits per turn of the drum; fixed
    float fraction = 0;
    float rollOverFactor = 0;  // 0..1 roll into the next digit, set by the lower drum
    bool debugUpdate = false;

    void setValue(float newValue);

    static void describe(Describe<RollDigitIndicator>& d);

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace bd
