#pragma once
// Something that produces input events once per frame (the platform's event queue, a script).
#include <vector>

#include "platform/input/InputEvent.h"

namespace bd {

class World;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call; `world` gives the game time and the UI.
    virtual void poll(World& world, std::vector<InputEvent>& out) = 0;
};

}  // namespace bd
