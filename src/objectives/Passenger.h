#pragma once
// Marks a passenger figure waiting at a bus stop. It has no behaviour of its own: the stop
// that created the figure removes it when the passenger boards.
#include "platform/core/Component.h"

namespace bd {

class Passenger : public Component {
public:
    static void describe(Describe<Passenger>&) {}
};

}  // namespace bd
