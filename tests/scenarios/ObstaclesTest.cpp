// What the bus meets in the real city: the lots' cones and barriers are light and are knocked
// aside (a crash all the same), houses stay solid, and the chase view never ends up inside a
// house behind the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

// Puts the bus at `at`, heading north, standing still.
void placeBus(const Vec3& at) {
    WheelDrive* bus = levelBus();
    if (!bus) return;
    bus->gameObject().setPositionAndRotation(at, Quat(1, 0, 0, 0));
    auto* rb = bus->gameObject().getComponent<Rigidbody>();
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
}

struct HitCase {
    const char* name;
    int level;
    const char* lotObject;  // the obstacle, below the level's layout; empty for the house
    Vec3 obstacle;          // where it stands (world)
    bool loose;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class Obstacle : public ::testing::TestWithParam<HitCase> {};

// Full gas from 14 m south of the obstacle, straight at it, for 8 s.
TEST_P(Obstacle, IsKnockedAsideOrStopsTheBus) {
    const HitCase& c = GetParam();
    RunOptions o;
    o.level = c.level;
    o.maxSeconds = 15;
    o.stopWhenEnded = false;
    const Vec3 start = c.obstacle + Vec3(0, 0.4f, -20);
    o.onRunning = [start](World&) { placeBus(start); };
    o.everyFrame = [c, start0 = -1.0](World& w, Notes& n) mutable {
        GameManager* gm = GameManager::ins;
        WheelDrive* bus = levelBus();
        if (!bus || !InputManager::ins) return;
        if (start0 < 0) start0 = w.time().time;
        if (w.time().time - start0 > 8) return;
        InputManager::ins->gasInputMobile = 1;
        InputManager::ins->steeringInputMobile = 0;
        n["busZ"] = bus->gameObject().position().z;
        n["speed"] = glm::length(bus->gameObject().getComponent<Rigidbody>()->velocity());
        n["crashes"] = gm->crashCount;
        if (*c.lotObject && gm->parkingLot) {
            GameObject* thing = gm->parkingLot->find(c.lotObject);
            n["found"] = thing != nullptr;
            if (thing) n["moved"] = glm::length(thing->position() - c.obstacle);
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("busZ")) << r.report.dump();
    const double front = r.notes["busZ"] + 6;  // the bus's nose, 6 m ahead of its middle
    if (c.loose) {
        ASSERT_EQ(r.notes["found"], 1) << c.lotObject;
        EXPECT_GT(r.notes["moved"], 1.0) << "metres the obstacle was pushed";
        EXPECT_GT(front, c.obstacle.z + 3) << "the bus should drive on past it";
        EXPECT_GT(r.notes["speed"], 3.0) << "m/s after the knock";
        EXPECT_GE(r.notes["crashes"], 1) << "a lot's obstacle hit at speed is a crash";
    } else {
        EXPECT_LT(front, c.obstacle.z + 0.2) << "the bus went into the house";
        EXPECT_LT(r.notes["speed"], 1.0);
        EXPECT_EQ(r.notes["crashes"], 0) << "a house belongs to no lot";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Obstacle,
                         ::testing::Values(
                             // Level 1's first cone on the left of the way into the bay.
                             HitCase{"Cone", 1, "ConeL1", {26.6f, 0, 68}, true},
                             // Level 11's southern barrier across the aisle.
                             HitCase{"Barrier", 11, "AisleBarrierS", {30, 0, 45.5f}, true},
                             // The house on the north-west block: its south wall stands at z = 80.
                             HitCase{"House", 1, "", {-25, 0.15f, 80}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bus stands with its back to a house: the chase view's point lies inside the house, and
// the camera stays in front of its wall, with nothing solid between it and the bus.
TEST(ChaseView, PullsInBeforeAHouseBehindTheBus) {
    RunOptions o;
    o.maxSeconds = 10;
    o.stopWhenEnded = false;
    // The house on the north-west block spans x -29...-21, z 80...88 and is 6 m high.
    o.onRunning = [](World&) { placeBus({-25, 0.4f, 96.5f}); };
    o.everyFrame = [](World& w, Notes& n) {
        WheelDrive* bus = levelBus();
        GameObject* cam = w.find("Main Camera");
        GameObject* target = bus ? bus->gameObject().find("CamRig/CamLookAtTarget") : nullptr;
        GameObject* point = bus ? bus->gameObject().find("CamRig/CamPosition") : nullptr;
        if (!cam || !target || !point) return;
        const Vec3 c = cam->position(), p = point->position();
        n["pointInside"] = p.x > -29 && p.x < -21 && p.z > 80 && p.z < 88 && p.y < 6.15f;
        n["camZ"] = c.z;
        n["camY"] = c.y;
        const Vec3 from = target->position();
        int walls = 0;
        for (const RaycastHit& hit :
             Physics::raycastAll(from, glm::normalize(c - from), glm::length(c - from))) {
            if (hit.collider && !hit.collider->isTrigger && !hit.rigidbody) ++walls;
        }
        n["wallsBetween"] = walls;
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("camZ")) << r.report.dump();
    ASSERT_EQ(r.notes["pointInside"], 1) << "the set-up should put the chase point in the house";
    EXPECT_GT(r.notes["camZ"], 88.0) << "the camera is inside the house";
    EXPECT_EQ(r.notes["wallsBetween"], 0);
}

}  // namespace
}  // namespace bd::scenario
