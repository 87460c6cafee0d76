#pragma once
// An on/off control. A click flips it (within a group, see ToggleGroup); its graphic (a check
// mark) shows while it is on; listeners hear of every change.
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiEvent.h"

namespace bd {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // shown while on
    UiEvent<bool> onValueChanged;
    std::vector<UiCall> onValueChangedCalls;  // scene data "onValueChanged"; they get 1 or 0

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* g);

    void onPointerClick(const PointerEvent& e) override;

    static void describe(Describe<Toggle>& d);

private:
    friend class ToggleGroup;
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void apply(bool on, bool notify);
    void ensureRegistered();
    void updateGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace bd
