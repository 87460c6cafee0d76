#pragma once
// The pose of a person built from primitive shapes: a body that leans and lies, a head that
// bends, two arms and two legs that swing about their shoulders and hips. Each frame it shows
// its animation controller's parameters: falling over backwards to lie on the ground
// ("isDead"), one arm raised and waving ("isWaving"), head bent over a phone held in both
// hands ("isTexting"), legs and arms swinging ("isWalking"; a figure the walkers move only
// while it moves), else standing at rest. A fallen figure is walked no more: its Walker, if it
// has one, is switched off. The joints are children of "Body", which stands at the feet.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class Animator;

class HumanFigure : public Component {
public:
    Ref<GameObject> body;  // everything above the feet; turned to lie down
    Ref<GameObject> head;
    Ref<GameObject> leftArm;
    Ref<GameObject> rightArm;
    Ref<GameObject> leftLeg;
    Ref<GameObject> rightLeg;
    Ref<GameObject> phone;  // shown while texting
    float waveRate = 2.5f;  // waves per second
    float stepRate = 1.8f;  // steps per second
    float fallTime = 0.6f;  // seconds from standing to lying on the ground

    // The pose's name for the current parameters: "dead", "waving", "texting", "walking", "idle".
    const char* pose() const;

    static void describe(Describe<HumanFigure>& d);

protected:
    void awake() override;
    void update() override;

private:
    Animator* animator() const;
    void findJoints();
    float phase_ = 0;
    float fallen_ = 0;  // 0 standing ... 1 lying on the ground
    Vec3 lastPosition_{0, 0, 0};
    float stride_ = 1;  // 0 standing ... 1 walking at a pace
};

}  // namespace bd
