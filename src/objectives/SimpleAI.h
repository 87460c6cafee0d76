#pragma once
// A walking figure: from its start its animation shows it walking. Where it walks is the
// walker system's business (a Walker on the same figure).
#include "platform/core/Component.h"

namespace bd {

class SimpleAI : public Component {
public:
    static void describe(Describe<SimpleAI>& d);

protected:
    void start() override;
};

}  // namespace bd
