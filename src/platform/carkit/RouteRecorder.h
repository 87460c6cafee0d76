#pragma once
// The car kit's route recorder: samples the placement of its target (its own object unless
// set) every `interval` seconds of physics time. Samples are numbered from 0 in the order they
// were taken; `currentIndex` is the number of the next one, so the stretch driven between two
// readings of it is the samples from the first reading up to, not including, the second.
// Recording stops, with a warning, once `maxSamples` are held; samples are never dropped, so a
// stretch once read keeps its numbers.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

struct RouteSample {
    float time = 0;  // seconds since the scene loaded
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

class RouteRecorder : public Component {
public:
    Ref<GameObject> target;  // what is recorded; its own object when empty
    float interval = 0.1f;   // seconds between samples
    int maxSamples = 36000;  // an hour at the default interval
    bool recording = true;

    int currentIndex() const { return static_cast<int>(samples_.size()); }
    const std::vector<RouteSample>& samples() const { return samples_; }

    static void describe(Describe<RouteRecorder>& d);

protected:
    void fixedUpdate() override;

private:
    std::vector<RouteSample> samples_;
    bool warnedFull_ = false;
};

}  // namespace bd
