#pragma once
// Makes one object follow another, snapping or smoothly, optionally detecting arrival
// (measured against the own object) and then running an action list or switching itself off.
// The dashboard's map camera follows the bus this way.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "tools/Actions.h"

namespace bd {

class MoveObject : public Component {
public:
    Ref<GameObject> moveObj;  // the moved object; required
    Ref<GameObject> toObj;    // the followed target; the own object when unset
    bool translate = true;
    bool rotate = true;
    bool isMoving = true;
    bool hasFinished = false;
    bool smoothLook = false;
    bool clampRotateFactor = false;
    float translateFactor = 2;     // per second; -1 snaps, 0 leaves the position alone
    float rotateFactor = 10;       // per second; -1 snaps, 0 leaves the rotation alone
    Vec3 positionOffSet{0, 0, 0};  // along the own object's right, up and forward
    bool disableOnComplete = false;
    bool runActionOnComplete = false;
    float translateGap = 0.025f;  // below 0: distance not tested
    float rotateAngle = 0.05f;    // degrees; below 0: angle not tested
    bool snapGap = false;
    float gap = 0;
    float angle = 0;
    Actions actions;

    void run();

    static void describe(Describe<MoveObject>& d);

protected:
    void onEnable() override;
    void update() override;

private:
    Vec3 goal() const;
    void snapPosition();
    void snapRotation();
};

}  // namespace bd
