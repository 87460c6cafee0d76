#pragma once
// A figure that the walker system moves along the pavements and over the crossings. The system
// puts one on every figure it makes; a figure placed in the scene with one joins the walkers
// at the nearest path. What the walker is doing can be read, not set.
#include "platform/core/Component.h"

namespace bd {

class Walker : public Component {
public:
    float speed = 0;  // m/s; 0: the system gives it a pace of its crowd's

    enum class Doing { Walking, Waiting, SteppingBack, Blocked };
    Doing doing() const { return doing_; }
    int crossing() const { return crossing_; }  // the crossing it is on, or -1
    double spawnedAt() const { return spawnedAt_; }

    static void describe(Describe<Walker>& d);

private:
    friend class WalkerSystem;
    bool placed_ = false;
    int edge_ = -1;
    int from_ = -1;       // the node it walks from along edge_
    float along_ = 0;     // m from from_
    int next_ = -1;       // the edge it takes at the end of this one
    float side_ = 0.45f;  // m to the right of the path: people keep right
    Vec3 pos_{0, 0, 0};
    Doing doing_ = Doing::Walking;
    int crossing_ = -1;
    double waitingSince_ = -1;
    double blockedSince_ = -1;
    double spawnedAt_ = 0;
};

}  // namespace bd
