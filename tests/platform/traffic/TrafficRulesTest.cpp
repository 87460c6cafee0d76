// The traffic's rules on one crossroad with lights, with the real road, junction, light and car
// templates: lanes, red and green, amber, queues, a blocked junction, the bus in the lane,
// crossings in use, and a car that stands too long.
#include <gtest/gtest.h>

#include <algorithm>

#include "CrossroadFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficLightPost.h"

namespace bd::test {
namespace {

class TrafficRules : public CrossroadFixture {};

TEST_F(TrafficRules, TheCrossroadHasItsLanesTurnsAndLights) {
    build(1);
    const LaneGraph& g = traffic->graph();
    ASSERT_EQ(g.junctions.size(), 1u);
    EXPECT_TRUE(g.junctions[0].lit);
    EXPECT_EQ(g.junctions[0].approaches.size(), 4u);
    EXPECT_EQ(g.junctions[0].connectors.size(), 12u);  // each way in: left, straight on, right
    ASSERT_GE(northIn(), 0);
    const auto& in = g.segments[northIn()];
    EXPECT_NEAR(in.points.front().x, 2.5f, 1e-3) << "traffic keeps right";
    int turns[3] = {0, 0, 0};
    for (int c : in.next) turns[g.segments[c].turn + 1]++;
    EXPECT_EQ(turns[0], 1);
    EXPECT_EQ(turns[1], 1);
    EXPECT_EQ(turns[2], 1);
    // The two ways take turns: never green both at once.
    const int east = lane({1, 0, 0}, true);
    for (double t = 0; t < 80; t += 0.5) {
        bool a = g.lightFor(northIn(), t) == LightColour::Green;
        bool b = g.lightFor(east, t) == LightColour::Green;
        EXPECT_FALSE(a && b) << t;
    }
    // A post beside each stop line shows its lane's light.
    auto posts = world.findObjectsOfType<TrafficLightPost>();
    EXPECT_EQ(posts.size(), 4u);
    for (TrafficLightPost* p : posts) EXPECT_GE(p->shown(), 0);
    // The zebra on the south road and the crossings at its ends lie on both its lanes; the
    // one at the junction goes with the junction's lights.
    EXPECT_EQ(in.crossings.size(), 3u);
    int atTheJunction = 0;
    for (const auto& [s, ci] : in.crossings) atTheJunction += g.crossings[ci].junction >= 0;
    EXPECT_EQ(atTheJunction, 1);
}

TEST_F(TrafficRules, ACarFollowsItsLaneStopsAtRedAndGoesAtGreen) {
    build(1);
    const int in = northIn();
    runUntilLight(in, LightColour::Red);
    put(0, in, 30);
    GameObject& o = car(0).car->gameObject();
    const float laneEnd = traffic->graph().segments[in].length;
    for (int k = 0; k < 750; ++k) {  // 15 s, all red
        runSteps(world, 1);
        ASSERT_NEAR(o.position().x, 2.5f, 1e-3) << "it keeps its lane";
        ASSERT_GT(o.forward().z, 0.999f);
    }
    ASSERT_EQ(traffic->laneLight(in), LightColour::Red);
    EXPECT_EQ(car(0).segment, in);
    EXPECT_LT(car(0).speed, 0.05f);
    const float front = car(0).s + car(0).car->length() / 2;
    // The stop line is painted 4 m before the junction, room for a bus turning in.
    EXPECT_LE(front, laneEnd - 3.9f);
    EXPECT_GT(front, laneEnd - 5.5f) << "it waits at the stop line";
    EXPECT_TRUE(car(0).car->isBraking());
    runUntilLight(in, LightColour::Green);
    runSeconds(6);
    EXPECT_NE(car(0).segment, in) << "it went at green";
    EXPECT_GT(o.position().z, 0);
    EXPECT_GT(car(0).speed, 3);
}

TEST_F(TrafficRules, AmberStopsACarThatCanStopAndLetsOneGoThatCannot) {
    build(2);
    const int in = northIn();
    const int west = lane({-1, 0, 0}, true);
    // Both drive at the limit before amber: one far from its line, one just before it.
    runUntilLight(in, LightColour::Green);
    runSeconds(14 - 0.02f - 0.6f);
    ASSERT_EQ(traffic->laneLight(in), LightColour::Green);
    put(0, in, 5);
    put(1, west, 5);
    car(0).speed = 13.9f;
    car(1).speed = 13.9f;
    // Car 1 is turned into a car on the north lane just short of the line.
    traffic->place(car(1), in, traffic->graph().segments[in].length - 8);
    car(1).next = straightFrom(in);
    car(1).speed = 13.9f;
    runUntilLight(in, LightColour::Amber);
    runSeconds(2.5f);
    EXPECT_EQ(car(0).segment, in) << "the far car stops";
    EXPECT_NE(car(1).segment, in) << "the near car cannot stop, and goes";
}

TEST_F(TrafficRules, AQueueAtRedKeepsItsGaps) {
    build(5);
    const int in = northIn();
    runUntilLight(in, LightColour::Red);
    for (int i = 0; i < 5; ++i) put(i, in, 40 - 8.5f * i);
    for (int i = 0; i < 5; ++i) car(i).speed = 8;
    float closest = 100;
    for (int k = 0; k < 900; ++k) {  // 18 s, all red
        runSteps(world, 1);
        for (int i = 1; i < 5; ++i)
            closest = std::min(closest, car(i - 1).s - car(i).s - car(i).car->length());
    }
    EXPECT_GT(closest, 1.0f) << "never closer than a metre, bumper to bumper";
    for (int i = 1; i < 5; ++i) {
        const float gap = car(i - 1).s - car(i).s - car(i).car->length();
        EXPECT_GT(gap, 1.5f) << i;
        EXPECT_LT(gap, 4.0f) << i << ": the queue closes up";
        EXPECT_LT(car(i).speed, 0.05f);
    }
}

TEST_F(TrafficRules, ACarNeverEntersAJunctionItCannotLeave) {
    build(2);
    const int in = northIn();
    runUntilLight(in, LightColour::Green);
    put(0, northOut(), 3);  // a broken-down car just past the junction
    car(0).car->markHit();
    put(1, in, 55);
    for (int k = 0; k < 500 && traffic->laneLight(in) == LightColour::Green; ++k) {
        runSteps(world, 1);
        ASSERT_EQ(car(1).segment, in) << "it waits before the junction, not in it";
    }
    EXPECT_LT(car(1).speed, 0.05f);
    // The way clears: it goes at the next green.
    park(0);
    runUntilLight(in, LightColour::Green);
    runSeconds(5);
    EXPECT_NE(car(1).segment, in);
}

TEST_F(TrafficRules, CarsBrakeForTheBusStandingInTheirLaneAndNeverTouchIt) {
    build(1);
    const int in = northIn();
    GameObject* bus = world.createObject("Bus");
    bus->tag = "Bus";
    bus->setPosition({2.5f, 1.5f, -45});
    bus->addComponent<BoxCollider>()->setSize({2.5f, 3, 12});
    runSteps(world, 60);  // the traffic finds the bus
    put(0, in, 2);
    car(0).speed = 12;
    runSeconds(12);
    const float carFront = car(0).car->gameObject().position().z + car(0).car->length() / 2;
    const float busRear = -45 - 6;
    EXPECT_LT(car(0).speed, 0.05f);
    EXPECT_LT(carFront, busRear - 1.0f) << "it keeps a gap";
    EXPECT_GT(carFront, busRear - 6.0f) << "it drives up to the bus";
    EXPECT_FALSE(car(0).car->wasHit());
}

TEST_F(TrafficRules, CarsGiveWayToSomeoneOnACrossing) {
    build(1);
    const int in = northIn();
    const int zebra = traffic->crossingAt({0, 0, -75});
    ASSERT_GE(zebra, 0);
    EXPECT_TRUE(traffic->walkSignal(zebra)) << "at a zebra walkers may always go";
    traffic->enterCrossing(zebra);
    EXPECT_TRUE(traffic->someoneOnCrossing(zebra));
    put(0, in, 2);
    runSeconds(8);
    EXPECT_LT(car(0).speed, 0.05f);
    const float front = car(0).car->gameObject().position().z + car(0).car->length() / 2;
    EXPECT_LT(front, -76.5f) << "it stops before the stripes";
    traffic->leaveCrossing(zebra);
    runSeconds(3);
    EXPECT_GT(car(0).car->gameObject().position().z, -70);
}

// A car that went into the junction by a turn and stands just inside it is still in front
// of the next car from its lane, which goes straight on: that one stops behind it.
TEST_F(TrafficRules, ACarStaysBehindOneThatWentIntoTheJunctionByAnotherWay) {
    build(2);
    const int in = northIn();
    runUntilLight(in, LightColour::Green);
    int turn = -1;
    for (int c : traffic->graph().segments[in].next)
        if (traffic->graph().segments[c].turn != 0) turn = c;
    ASSERT_GE(turn, 0);
    traffic->place(car(0), turn, 2);
    car(0).car->markHit();  // it stands there
    put(1, in, 70);
    car(1).speed = 8;
    float closest = 100;
    for (int k = 0; k < 400; ++k) {  // 8 s
        runSteps(world, 1);
        const Vec3 d = car(0).car->gameObject().position() - car(1).car->gameObject().position();
        closest = std::min(closest, magnitude(Vec3{d.x, 0, d.z}));
    }
    EXPECT_LT(car(1).speed, 0.05f);
    EXPECT_GT(closest, car(1).car->length()) << "it never ran into the car ahead";
}

// The crossings at the junction's mouths go with its lights: walkers may step on only while
// the cars of the road they cross have red, and will still have it once they are across.
TEST_F(TrafficRules, AJunctionsCrossingsWalkWithItsLights) {
    build(1);
    const int in = northIn();  // its cars cross the crossing at the south road's mouth
    const int mouth = traffic->crossingAt({0, 0, -7});
    ASSERT_GE(mouth, 0);
    EXPECT_GE(traffic->graph().crossings[mouth].junction, 0);
    const LaneGraph& g = traffic->graph();
    int walking = 0, samples = 0;
    for (int k = 0; k < 4000; ++k, ++samples) {  // 80 s, two whole cycles
        runSteps(world, 1);
        if (!traffic->walkSignal(mouth)) continue;
        ++walking;
        const double now = world.time().time;
        for (double t = 0; t <= LaneGraph::kWalkClearSeconds; t += 0.5)
            ASSERT_EQ(g.lightFor(in, now + t), LightColour::Red) << "at " << now << " + " << t;
    }
    EXPECT_GT(walking, samples / 5) << "walkers get their turn";
}

TEST_F(TrafficRules, AStuckCarGoesBackToItsPoolAndComesBackOutOfSight) {
    build(2);
    GameObject* eye = world.createObject("Main Camera");
    eye->tag = "MainCamera";
    eye->addComponent<Camera>()->farClipPlane = 300;
    eye->setPositionAndRotation({2.5f, 3, -60}, euler({5, 180, 0}));  // looking south
    park(1);
    car(1).car->gameObject().setActive(true);
    put(0, northIn(), 40);
    car(0).car->markHit();
    runSeconds(29);
    EXPECT_TRUE(car(0).active) << "not before 30 s";
    runSeconds(2);
    EXPECT_GE(traffic->recycled(), 1);
    runSeconds(5);
    ASSERT_GE(traffic->respawned(), 1);
    for (int i = 0; i < 2; ++i) {
        if (!car(i).active) continue;
        Vec3 p = car(i).car->gameObject().position();
        if (i == 0) {
            EXPECT_FALSE(traffic->inSight(p)) << p.x << " " << p.z;
        }
        EXPECT_FALSE(car(i).car->wasHit());
    }
    // In front of the camera is in sight, behind it not, and close by always.
    EXPECT_TRUE(traffic->inSight({2.5f, 0, -95}));
    EXPECT_FALSE(traffic->inSight({-2.5f, 0, 60}));
    EXPECT_TRUE(traffic->inSight({2.5f, 0, -40}));
}

TEST_F(TrafficRules, NoCarAppearsInsideAnotherBody) {
    build(1);
    const Vec3 at{-2.5f, 0, 60};
    EXPECT_TRUE(traffic->spaceFree(at, {0, 0, -1}, 4, 1.8f));
    GameObject* crate = world.createObject("Crate");
    crate->setPosition({-2.5f, 0.5f, 61.5f});
    crate->addComponent<BoxCollider>()->setSize({1, 1, 1});
    runSteps(world, 1);
    EXPECT_FALSE(traffic->spaceFree(at, {0, 0, -1}, 4, 1.8f));
    EXPECT_TRUE(traffic->spaceFree({-2.5f, 0, 40}, {0, 0, -1}, 4, 1.8f));
}

}  // namespace
}  // namespace bd::test
