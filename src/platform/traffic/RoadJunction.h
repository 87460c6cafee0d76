#pragma once
// A junction: the square (`size`, in its own frame) where lanes meet. Lanes that end inside it
// lead on to the lanes that start inside it. Where three or more roads meet and `lights` is
// on, traffic lights give the roads along z and the roads along x their turns: green, amber,
// then red while the other way has its green and amber, with a short all-red between.
#include "platform/core/Component.h"

namespace bd {

class RoadJunction : public Component {
public:
    Vec3 size{10, 0, 10};
    bool lights = true;
    float greenSeconds = 14;
    float amberSeconds = 3;
    float clearSeconds = 2;  // all red between the two ways' turns

    static void describe(Describe<RoadJunction>& d);
};

}  // namespace bd
