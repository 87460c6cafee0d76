#pragma once
// An automatic barrier's boom: from `startTime` on it swings up a quarter turn about its
// pivot's local z axis, waits `delay` seconds, swings back down, waits again, and so on while
// the level runs. Paused, it holds where it is. Once something touches it (or the level ends)
// it stops for good where it stands and its box no longer blocks, so the bus drives through.
//
// The boom is this object; its parent is the pivot it turns about.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class AutoBarrier : public Component {
public:
    float startTime = 1;    // game time before which the boom does not move, seconds
    float delay = 3;        // pause at each end of the swing, seconds
    float speed = 0.2f;     // swing rate: the boom turns 90 x speed degrees per second
    float waitTime = 0;     // end of the current pause, game seconds
    int dir = 1;            // 1 swinging up, 2 pause, 3 swinging down, 4 pause
    bool stopped = false;   // the barrier has stopped for good
    Ref<GameObject> pivot;  // the boom's parent, found when it starts

    static constexpr float kOpenAngle = 269.95f;   // swinging up ends at or below this angle
    static constexpr float kClosedAngle = 358.0f;  // swinging down ends at or above this angle

    // Stops the boom where it stands and lets everything through it.
    void stop();
    // The pivot's local z angle, in 0...360 degrees.
    float angle() const;

    void onCollisionEnter(const Collision& collision) override;

    static void describe(Describe<AutoBarrier>& d);

protected:
    void start() override;
    void update() override;

private:
    void swing(float degrees);
};

}  // namespace bd
