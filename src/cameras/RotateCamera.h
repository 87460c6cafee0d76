#pragma once
// A camera point: an empty object whose placement a camera copies or approaches. On the
// bus's driver eye point ("CamRig/CamDriverPosition") it turns the driver's view into the
// curve while the player steers hard (up to 35 degrees of yaw) and eases back to straight
// ahead as the steering returns; outside the driver view it keeps yaw and roll at 0. It also
// offers two smooth moves of the main camera: to a camera point and to a field of view.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class RotateCamera : public Component {
public:
    Ref<GameObject> target;  // what the point looks at when set up
    bool bAutoRotate = false;
    bool driverCamera = false;  // true on the driver's eye point
    float remainingRotateX = 0;
    float remainingRotateY = 0;
    bool positionMoveRunning = false;
    bool fovMoveRunning = false;
    Ref<GameObject> lastMoveTarget;
    RoutineHandle positionMove;
    RoutineHandle fovMove;
    float previousFov = 65;  // the field of view last requested
    float defaultRotX = 0;   // pitch the driver view returns to

    // Called by the bus each physics step while the driver view is shown, with the
    // front-wheel steer angle in degrees.
    void rotateDriverCameraOnTurn(float angle);
    void setCameraPosition(GameObject* moveTarget);
    void setCameraFov(float fov);
    void toggleAutoRotate();
    void stopAutoRotate() { bAutoRotate = false; }

    static void describe(Describe<RotateCamera>& d);

protected:
    void start() override;
    void update() override;

private:
    void setCameraPositionOp(const std::string& path);
    Routine positionMoveRoutine(Ref<GameObject> moveTarget);
    Routine fovMoveRoutine(float fov);
};

}  // namespace bd
