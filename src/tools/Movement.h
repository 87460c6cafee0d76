#pragma once
// Moves its object at a constant velocity in world space.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Movement : public Component {
public:
    Vec3 movementVector{0, 0, 0};  // world units per second

    static void describe(Describe<Movement>& d);

protected:
    void update() override;
};

}  // namespace bd
