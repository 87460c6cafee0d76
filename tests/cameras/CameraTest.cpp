// The chase camera's five views, the driver's eye point with its bob and head turn, and the
// camera moves of the camera points, on the city bus from its template.
#include <cmath>

#include "../vehicle/BusFixture.h"
#include "cameras/DriftCamera.h"
#include "cameras/RotateCamera.h"
#include "platform/render/Camera.h"

namespace bd::test {
namespace {

// Fixture for the camera tests: the city bus, a main camera with the chase camera on it, and the
// driver's eye point. `head` sits on `eye`, the same object the driver view follows, so a test can
// work the head alone or through the bus and the chase camera.
class Cameras : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        placeBus(0);
        GameObject* camObj = world.createObject("Main Camera");
        camObj->tag = "MainCamera";
        camera = camObj->addComponent<Camera>();
        drift = camObj->addComponent<DriftCamera>();
        step();
        drift->initCameraTargets();
        eye = bus->gameObject().find("CamRig/CamDriverPosition");
        head = eye->getComponent<RotateCamera>();
    }
    // Keeps the bus standing where it is with a speed of our choosing.
    void holdBusAt(float shown) {
        // With the component off, its physics step no longer measures the speed, so the value
        // written below stays. The kinematic body keeps the camera targets still. `shown` is in
        // the display unit, not m/s.
        bus->setEnabled(false);
        body->setKinematic(true);
        bus->currentSpeed = shown;
    }
    float yaw() const {
        // Brings the angle from 0..360 to -180..180, so a turn to the left compares as negative:
        // 325 becomes -35.
        float y = eye->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    Camera* camera = nullptr;
    DriftCamera* drift = nullptr;
    GameObject* eye = nullptr;
    RotateCamera* head = nullptr;
};

TEST_F(Cameras, FivePressesCycleBackToTheChaseView) {
    const char* points[] = {"CamPosition", "CamDriverPosition", "CamLeftPosition",
                            "CamRightPosition", "CamFrontPosition"};
    EXPECT_EQ(drift->activeCamIndex, 1);
    EXPECT_EQ(gm->activeCamIndex, 1);
    for (int press = 1; press <= 5; ++press) {
        // The view after each press, counted from 1: press 1 gives 2, press 4 gives 5, and press 5
        // wraps to 1.
        int index = press % 5 + 1;
        drift->switchCamera();
        EXPECT_EQ(drift->activeCamIndex, index);
        EXPECT_EQ(gm->activeCamIndex, index);
        EXPECT_EQ(drift->activeCam->name, points[index - 1]);
    }
    EXPECT_EQ(drift->activeCamIndex, 1);
}

TEST_F(Cameras, DriverViewSitsOnTheEyePointAfterTheFrame) {
    drift->switchCamera();
    key("W", true);
    // The bus speeds up during these frames, so a camera placed before the eye point's last move
    // would trail by far more than the 1e-4 allowed.
    for (int i = 0; i < 200; ++i) {
        step();
        Vec3 d = camera->gameObject().position() - eye->position();
        ASSERT_LT(glm::length(d), 1e-4f) << "frame " << i;
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        ASSERT_GT(std::fabs(glm::dot(camera->gameObject().rotation(), eye->rotation())), 0.99999f);
    }
    EXPECT_GT(shownSpeed(), 20);
    EXPECT_TRUE(drift->m_ShowingDriverView);
}

TEST_F(Cameras, OutsideViewsCoverTwelvePercentPerStep) {
    holdBusAt(0);
    GameObject& cam = camera->gameObject();
    cam.setPosition({50, 20, -40});
    Vec3 before = cam.position();
    Vec3 target = drift->activeCam->position();
    step();
    // One step covers 12% of the remaining distance: from 100 m away the camera moves 12 m and 88
    // m remain. The bus is held, so the target read before the step is still valid after it.
    Vec3 expected = before + (target - before) * 0.12f;
    EXPECT_LT(glm::length(cam.position() - expected), 1e-3f);
    // Looking at the bus's look-at point.
    Vec3 toTarget = glm::normalize(drift->lookAtTarget->position() - cam.position());
    EXPECT_GT(glm::dot(cam.forward(), toTarget), 0.9999f);
}

TEST_F(Cameras, EyePointRestsBelowThirtyAndBobsAbove) {
    holdBusAt(29);
    drift->switchCamera();
    float rest = drift->defaultCamY;
    Vec3 p = eye->localPosition();
    // Starts 2 cm too high, so the check proves that the eye point eases back to rest and not
    // merely that it stays there.
    eye->setLocalPosition({p.x, rest + 0.02f, p.z});
    run(10);
    EXPECT_NEAR(eye->localPosition().y, rest, 1e-3);

    bus->currentSpeed = 31;
    float highest = rest, lowest = rest;
    for (int i = 0; i < 1500; ++i) {
        step();
        highest = std::max(highest, eye->localPosition().y);
        lowest = std::min(lowest, eye->localPosition().y);
        EXPECT_NEAR(eye->localPosition().x, p.x, 1e-6);
        EXPECT_NEAR(eye->localPosition().z, p.z, 1e-6);
    }
    // The three offsets cancel out, so this asks only that the eye point rose above its rest
    // height.
    EXPECT_GT(highest, rest + 0.015f - 0.01f - 0.005f);
    EXPECT_LE(highest, rest + 0.015f + 0.01f);
    EXPECT_GE(lowest, rest - 0.03f);
    EXPECT_LT(lowest, rest + 0.01f);
}

TEST_F(Cameras, BobThresholdInMilesPerHour) {
    // 30 km/h is about 18.64 mph, so 18.6 and 18.7 lie just on either side of the threshold.
    holdBusAt(18.6f);
    bus->speedDisplay = 2;
    drift->switchCamera();
    float rest = drift->defaultCamY;
    run(5);
    EXPECT_NEAR(eye->localPosition().y, rest, 1e-4);
    bus->currentSpeed = 18.7f;
    run(5);
    EXPECT_GT(std::fabs(eye->localPosition().y - rest), 1e-4);
}

TEST_F(Cameras, CameraStaysPutDuringThePoliceTicket) {
    holdBusAt(0);
    struct Case {
        GameState state, previous;
        int failReason;
        bool frozen;
    };
    // The view freezes during the crash animation and after a failure with reason 3. A pause keeps
    // it frozen only when it interrupted that failure; the last row has reason 3 but was paused
    // while running, so the camera moves.
    const Case cases[] = {
        {GameState::PoliceCrashAnimation, GameState::Running, 0, true},
        {GameState::LevelFailed, GameState::Running, 3, true},
        {GameState::Paused, GameState::LevelFailed, 3, true},
        {GameState::LevelFailed, GameState::Running, 2, false},
        {GameState::Paused, GameState::Running, 3, false},
    };
    for (const Case& c : cases) {
        gm->gameState = c.state;
        gm->previousState = c.previous;
        gm->failReason = c.failReason;
        // Put back for each case, because the cases that are not frozen move it.
        camera->gameObject().setPosition({40, 30, 40});
        step();
        bool stayed = glm::length(camera->gameObject().position() - Vec3{40, 30, 40}) < 1e-5f;
        EXPECT_EQ(stayed, c.frozen) << int(c.state) << " " << c.failReason;
    }
}

TEST_F(Cameras, HeadEasesBackWithinThirtyPercentAndTurnsBeyond) {
    holdBusAt(0);
    bus->maxAngle = 45;
    // Sets only the game manager's view number; the chase camera itself stays in view 1.
    gm->activeCamIndex = 2;
    eye->setLocalEulerAngles({head->defaultRotX, 10, 0});
    head->rotateDriverCameraOnTurn(13);  // 13 < 0.3 x 45: easing back
    EXPECT_LT(yaw(), 10);
    // One call takes off 2.4% of the angle: 10 degrees become about 9.76.
    EXPECT_NEAR(yaw(), 10 * (1 - 0.024f), 0.05f);
    eye->setLocalEulerAngles({head->defaultRotX, 0, 0});
    head->rotateDriverCameraOnTurn(14);  // turning at 14 degrees a second
    EXPECT_NEAR(yaw(), 14 * 0.02f, 1e-3);
}

TEST_F(Cameras, HeadTurnStopsAtThirtyFiveDegrees) {
    holdBusAt(0);
    gm->activeCamIndex = 2;
    // The second pass starts from the +35 left by the first, so it also crosses the centre before
    // reaching the other stop.
    for (float angle : {90.0f, -90.0f}) {
        for (int i = 0; i < 300; ++i) head->rotateDriverCameraOnTurn(angle);
        EXPECT_NEAR(yaw(), angle > 0 ? 35 : -35, 1e-3);
    }
}

TEST_F(Cameras, OtherViewsResetTheDriversHead) {
    holdBusAt(0);
    gm->activeCamIndex = 2;
    for (int i = 0; i < 100; ++i) head->rotateDriverCameraOnTurn(60);
    ASSERT_GT(yaw(), 30);
    gm->activeCamIndex = 1;
    // The bus component is off and makes no head-turn calls, so one frame in another view has to
    // do the reset by itself.
    step();
    EXPECT_NEAR(yaw(), 0, 1e-3);
    EXPECT_NEAR(eye->localEulerAngles().z, 0, 1e-3);
}

TEST_F(Cameras, TheBusTurnsTheHeadOnlyInTheDriverView) {
    gm->activeCamIndex = 1;
    input->controlType = 1;
    // The button is never released, so the same steering acts in both views and only the change of
    // view can explain the different result.
    input->OnRightButtonDown();
    run(2);
    EXPECT_NEAR(yaw(), 0, 1e-3);
    drift->switchCamera();  // driver view
    run(1);
    EXPECT_GT(yaw(), 5);
}

TEST_F(Cameras, PositionMoveEndsExactlyOnItsTarget) {
    holdBusAt(0);
    // Otherwise the chase camera would keep pulling the camera toward its own view point.
    drift->setEnabled(false);  // the moves drive the camera alone
    GameObject* a = world.createObject("PointA");
    a->setPositionAndRotation({10, 5, 10}, euler(0, 90, 0));
    GameObject* b = world.createObject("PointB");
    b->setPositionAndRotation({-10, 5, 10}, euler(0, -90, 0));
    GameObject& cam = camera->gameObject();
    cam.setPosition({0, 5, 0});
    head->setCameraPosition(a);
    run(0.5f);
    EXPECT_TRUE(head->positionMoveRunning);
    Vec3 midway = cam.position();
    EXPECT_GT(midway.x, 0.5f);
    head->setCameraPosition(b);  // continues from where the camera is, toward b
    step();
    Vec3 now = cam.position();
    // The two parts add up to the whole only if the camera is on the straight line from `midway`
    // to b, so the takeover makes no detour. The next check rules out a jump along that line.
    EXPECT_NEAR(glm::length(now - midway) + glm::length(b->position() - now),
                glm::length(b->position() - midway), 1e-3);
    EXPECT_LT(glm::length(now - midway), 0.2f * glm::length(b->position() - midway));
    run(20);
    EXPECT_FALSE(head->positionMoveRunning);
    EXPECT_LT(glm::length(cam.position() - b->position()), 1e-4f);
    EXPECT_EQ(head->lastMoveTarget.get(), b);

    head->setCameraPosition(a);
    step();
    // Called one frame into the move, while the camera is still far from a, so arriving by the
    // next frame cannot be ordinary progress.
    head->toggleAutoRotate();  // on: the running move jumps to its end
    step();
    EXPECT_LT(glm::length(cam.position() - a->position()), 1e-5f);
    EXPECT_FALSE(head->positionMoveRunning);
}

TEST_F(Cameras, FieldOfViewMove) {
    holdBusAt(0);
    head->setCameraFov(40);
    run(0.5f);
    EXPECT_TRUE(head->fovMoveRunning);
    EXPECT_LT(camera->fieldOfView, 60);
    EXPECT_GT(camera->fieldOfView, 40);
    run(30);
    EXPECT_FALSE(head->fovMoveRunning);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    // Changed behind the head's back: its last request is still 40, so asking for 40 again starts
    // no move and 70 stays.
    camera->fieldOfView = 70;
    head->setCameraFov(40);  // the value last asked for: nothing happens
    run(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
}

}  // namespace
}  // namespace bd::test
