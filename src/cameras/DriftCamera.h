#pragma once
// The level's main camera. It shows the bus from one of five views the player cycles
// through, each a camera point under the bus's "CamRig": 1 chase, 2 driver's seat, 3 left,
// 4 right, 5 front. Outside views glide toward their point and look at the bus's look-at
// point, once per physics step; the driver view sits exactly on the driver's eye point after
// the frame's other updates, and that point bobs a little at speed. A crash shakes the view
// for a moment.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class DriftCamera : public Component {
public:
    float smoothing = 6;  // follow rate of the outside views
    // The outside views come in to this far before a wall that stands between them and the
    // bus, so the camera never ends up inside a house or behind a wall.
    float wallMargin = 0.4f;
    Ref<GameObject> lookAtTarget;
    Ref<GameObject> positionTarget;
    Ref<GameObject> sideView;
    Ref<GameObject> driverView;
    Ref<GameObject> leftView;
    Ref<GameObject> rightView;
    Ref<GameObject> frontView;
    bool m_ShowingDriverView = false;  // the driver view was drawn last
    int activeCamIndex = 0;            // current view, 1...5 once set up
    Ref<GameObject> activeCam;         // the point of the current view
    float defaultCamY = 0;             // rest height of the driver point
    float maxBobY = 0.015f;            // upper bob height
    int bobDir = 1;                    // +1 rising, -1 falling
    float targetUP = 0;
    float targetDown = 0;
    float bobSpeed = 0.5f;
    float shakeSeconds = 0.6f;     // how long a crash shakes the view
    float shakeAmplitude = 0.25f;  // metres at its start, dying away to nothing

    // Finds the camera points on the level's bus and shows the chase view.
    void initCameraTargets();
    // The next view, wrapping from the front view back to the chase view.
    void switchCamera();
    // Shakes the view for `shakeSeconds`, strongest at once.
    void shake();
    bool shaking() const { return shakeLeft_ > 0; }

    static void describe(Describe<DriftCamera>& d);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    bool frozen() const;
    void updateCamera(float dt);
    // Where the camera can be on its way to `wanted`: clear of every wall between it and the
    // look-at point.
    Vec3 clearOfWalls(const Vec3& wanted) const;
    void cameraBob();
    Vec3 shakeOffset(float dt);  // the next offset of the shake; none once it is over

    float shakeLeft_ = 0;
    Vec3 shakeOffset_{0, 0, 0};  // the offset drawn last, taken off before the view moves on
};

}  // namespace bd
