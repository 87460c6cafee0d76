#pragma once
// Keeps its object facing a target, world up as up, after the frame's other updates.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class LookAt : public Component {
public:
    Ref<GameObject> target;  // required

    static void describe(Describe<LookAt>& d);

protected:
    void lateUpdate() override;
};

}  // namespace bd
