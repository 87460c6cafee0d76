#pragma once
// One happening from an input source, in the same terms whether it came from the platform's
// event queue or from an input script. Positions are window pixels (origin top-left).
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace bd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent {
    enum class Type { Key, MouseButton, MouseMove, Touch, Tilt, PadButton, PadAxis, PadRemoved };
    Type type = Type::Key;
    std::string name;         // key name, or gamepad button or axis name
    bool down = false;        // key, mouse and pad buttons
    int button = 0;           // mouse button 0 left, 1 right, 2 middle
    Vec2 position{0, 0};      // window pixels
    std::int64_t finger = 0;  // the source's own finger id
    TouchPhase phase = TouchPhase::Began;
    Vec3 tilt{0, 0, 0};  // acceleration in units of g
    int pad = 0;
    float value = 0;  // pad axis, -1..1
};

}  // namespace bd
