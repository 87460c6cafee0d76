#pragma once
// Shows its object only in development runs: outside them the object switches itself off as
// soon as it is created, so a developer's way into a test scene never shows to a player.
#include "platform/core/Component.h"

namespace bd {

class DevelopmentOnly : public Component {
public:
    static void describe(Describe<DevelopmentOnly>& d) { (void)d; }

protected:
    void awake() override;
};

}  // namespace bd
