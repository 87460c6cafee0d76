#pragma once
// A collision receiver for the kit car's scene: it takes the car's contacts and, by design,
// does nothing with them. Its two references are set in the scene and left unused.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class JCollide : public Component {
public:
    Ref<GameObject> car;
    Ref<GameObject> other;

    void onCollisionEnter(const Collision& collision) override { (void)collision; }

    static void describe(Describe<JCollide>& d);
};

}  // namespace bd
