#pragma once
// Press-and-hold wiring for an on-screen control: runs its "onPress" calls when a pointer
// goes down on the control and its "onRelease" calls when that pointer comes up (wherever it
// is then), so a pedal or steer button stays held while the finger stays down. Scene data:
//   {"type": "HoldButton", "onPress": [{"target": "..", "op": "OnGasPedalPressed"}],
//    "onRelease": [{"target": "..", "op": "OnGasPedalReleased"}]}
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiCall.h"

namespace bd {

class HoldButton : public Component, public PointerHandler {
public:
    std::vector<UiCall> onPress;
    std::vector<UiCall> onRelease;

    bool isHeld() const { return pointers_ > 0; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Describe<HoldButton>& d);

protected:
    void onDisable() override;

private:
    int pointers_ = 0;  // pointers holding the control; the calls fire on the first and last
};

}  // namespace bd
