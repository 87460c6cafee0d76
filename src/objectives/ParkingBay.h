#pragma once
// The painted lines of a parking bay: `width` across and `length` deep along +z from its open
// end at z = 0. A bus lies inside the lines when its footprint stays within them, with at
// most `maxOverhang` over at any corner, and its axis is within `maxAngle` of the bay's (nose
// in or nose out). The bay's two "ParkingSpot" volumes are its children.
#include "platform/core/Component.h"

namespace bd {

class ParkingBay : public Component {
public:
    float width = 4.5f;        // metres between the side lines
    float length = 20;         // metres from the open end to the end line
    float maxOverhang = 0.3f;  // metres a corner may stand over a line
    float maxAngle = 8;        // degrees between the bus's axis and the bay's

    // True when a box footprint of `size` (x across, z along), centred on `center` in the frame
    // of `vehicle`, lies inside the lines as above.
    bool holds(const GameObject& vehicle, const Vec3& center, const Vec3& size) const;

    static void describe(Describe<ParkingBay>& d);
};

}  // namespace bd
