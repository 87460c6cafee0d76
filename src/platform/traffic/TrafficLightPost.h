#pragma once
// A traffic light post beside a lane's stop line: children "Red", "Amber" and "Green", each a
// MeshRenderer whose material glows while that lamp is lit. Each post takes its own copy of the
// lamp materials, so posts facing different ways show different colours.
#include "platform/core/Component.h"
#include "platform/traffic/LaneGraph.h"

namespace bd {

class TrafficLightPost : public Component {
public:
    void show(LightColour colour);
    int shown() const { return shown_; }  // the colour shown, -1 before the first

    static void describe(Describe<TrafficLightPost>& d) { (void)d; }

protected:
    void awake() override;

private:
    int shown_ = -1;
};

}  // namespace bd
