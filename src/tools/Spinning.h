#pragma once
// Turns its object at a constant rate about its own axes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Spinning : public Component {
public:
    bool isActive = true;
    float factor = 1;
    Vec3 angularSpeed{0, 0, 0};  // degrees per second about the own x, y and z axes

    static void describe(Describe<Spinning>& d);

protected:
    void update() override;
};

}  // namespace bd
