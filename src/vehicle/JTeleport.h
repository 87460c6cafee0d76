#pragma once
// A trigger volume that moves whatever body drives into it to the destination's x and z,
// keeping its height and lifting it 0.1 m so its wheels land cleanly.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class JTeleport : public Component {
public:
    Ref<GameObject> dest;

    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<JTeleport>& d);
};

}  // namespace bd
