#pragma once
// Holds a frame rate by moving one rung at a time along a ladder of quality steps, rung 0
// being the best picture: one rung down when the frames are slower than the budget, one rung
// up again when they have room to spare. It is fed real frame times (the wall clock, never
// game time), so tests inject them.
//
// Hysteresis: frames are judged by the median of a short window, nothing is judged for a
// moment after a change, a step up needs some seconds of room, and a step up that has to be
// taken back soon after doubles the wait before the next one, so it does not flip each
// second. A display that caps the frame rate shows no spare time at all; frames that hold the
// budget count toward a step up too, more slowly, so the picture still comes back there.
#include <vector>

namespace bd {

class FrameGovernor {
public:
    double budgetMs = 1000.0 / 60;  // the frame time to hold
    double windowSeconds = 0.5;     // frames are judged together over this much real time
    double slowShare = 1.1;         // a window's median above budget x this: one rung down
    double roomShare = 0.75;        // below budget x this: room to spare
    double upAfterSeconds = 3;      // that much time with room before one rung up
    double holdingSlowdown = 4;     // frames just holding the budget count this much slower
    double settleSeconds = 0.5;     // after a change, frames are not judged for this long
    double takenBackSeconds = 5;    // a step down this soon after a step up doubles the wait
    double longestUpWaitSeconds = 60;

    // Starts over at `rung`, with `lowest` the last rung there is.
    void reset(int rung, int lowest);
    int rung() const { return rung_; }
    int lowest() const { return lowest_; }
    double upWaitSeconds() const { return upWait_; }
    // Real seconds judged slow on the last rung, with nothing left to step down.
    double starvedSeconds() const { return starved_; }
    // Real seconds judged with room to spare on rung 0, with nothing left to step up.
    double roomAtTopSeconds() const { return roomAtTop_; }

    // One frame's real length; returns what it changed: +1 one rung down (a cheaper frame),
    // -1 one rung up, 0 nothing. Times that are not a length are ignored.
    int addFrame(double milliseconds);

private:
    int step(int direction);

    int rung_ = 0;
    int lowest_ = 0;
    double clock_ = 0;        // real seconds fed so far
    double settleUntil_ = 0;  // frames before this are not judged
    double lastUpAt_ = -1e9;
    double upWait_ = 0;
    double roomTime_ = 0;  // time with room counted toward the next step up
    double starved_ = 0;
    double roomAtTop_ = 0;
    double windowTime_ = 0;
    std::vector<double> window_;
};

}  // namespace bd
