#pragma once
// The last guard of the world's edge: should the level's bus ever fall below the ground (out
// through a gap in the town's wall, or through the ground itself), it is put back at the
// level's start place, standing still, instead of falling for ever.
#include "platform/core/Component.h"

namespace bd {

class FallGuard : public Component {
public:
    float belowHeight = -20;  // metres: a bus lower than this has left the world

    static void describe(Describe<FallGuard>& d);

protected:
    void fixedUpdate() override;
};

}  // namespace bd
