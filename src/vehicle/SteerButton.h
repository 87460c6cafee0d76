#pragma once
// One of the two on-screen steer buttons ("SteerLeftButton", "SteerRightButton"): held down,
// it holds the shared input's left or right button flag.
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace bd {

class SteerButton : public Component, public PointerHandler {
public:
    int direction = -1;  // -1 the left button, +1 the right one

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Describe<SteerButton>& d);

protected:
    void onDisable() override;

private:
    void hold(bool down);
    int pointers_ = 0;
};

}  // namespace bd
