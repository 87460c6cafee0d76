#pragma once
// The car kit's ghost car: replays a stretch of a recorded route, in the time it was driven.
// `activate` copies the samples it replays, so the ghost goes on even when the recorder is
// gone. The ghost moves its own object (a kinematic body on it follows); at the end of the
// stretch it starts again from the beginning when `loop` is set, otherwise it removes itself.
#include <vector>

#include "platform/carkit/RouteRecorder.h"
#include "platform/core/Component.h"

namespace bd {

class GhostCar : public Component {
public:
    bool loop = false;
    float playbackSpeed = 1;

    // Replays the samples [startIndex, endIndex) of the recorder. False, and nothing replays,
    // when that stretch holds no sample.
    bool activate(const RouteRecorder& record, int startIndex, int endIndex);

    bool isPlaying() const { return playing_; }
    int startIndex() const { return start_; }
    int endIndex() const { return end_; }
    // Seconds into the stretch.
    float playbackTime() const { return clock_; }

    static void describe(Describe<GhostCar>& d);

protected:
    void update() override;

private:
    void place();

    std::vector<RouteSample> route_;
    int start_ = -1;
    int end_ = -1;
    float clock_ = 0;
    std::size_t segment_ = 0;  // route_[segment_] is the last sample passed
    bool playing_ = false;
};

}  // namespace bd
