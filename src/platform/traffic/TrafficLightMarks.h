#pragma once
// The marks through which a game component on a traffic car asks for its lights to flash (an
// emergency vehicle's beacons while its siren sounds). The traffic reads them every physics
// step: while the mark is set it advances the counter by the step and lights the car's beacons
// while the counter lies strictly between the interval and twice the interval; when the
// counter reaches twice the interval the beacons go dark and the counter starts again at 0.
// While the mark is clear the traffic drives the lights as usual.
#include "platform/core/Component.h"

namespace bd {

class TrafficLightMarks : public Component {
public:
    virtual bool flashMark() const = 0;      // the lights are to flash
    virtual float flashCounter() const = 0;  // seconds into the flash cycle
    virtual void setFlashCounter(float seconds) = 0;
    virtual float flashInterval() const = 0;  // half a flash period, seconds
};

}  // namespace bd
