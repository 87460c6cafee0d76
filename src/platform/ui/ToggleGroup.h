#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Unless switching off is
// allowed, the toggle that is on stays on when clicked.
#include <vector>

#include "platform/core/Component.h"

namespace bd {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void registerToggle(Toggle& t);
    void unregisterToggle(Toggle& t);
    // Turns every other toggle of the group off (their listeners hear of it).
    void notifyToggleOn(Toggle& on);
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff();

    static void describe(Describe<ToggleGroup>& d);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace bd
