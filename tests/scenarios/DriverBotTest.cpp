// The driver bot in the real city: it keeps to the lanes of the city's lane graph, and it
// stops for something standing in its lane, then drives on once the way is clear.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/walkers/WalkerSystem.h"
#include "scenarios/ScenarioRun.h"
#include "tools/DriverBot.h"
#include "tools/RouteGraph.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

// The lane graph alone: the city's junction (0, 0) with a street to each side and a
// driveway, as the scene lays them out.
RouteGraph& crossing(World& world) {
    RouteGraph& g = *world.createObject("Lanes")->addComponent<RouteGraph>();
    g.nodes = {{0, 0, 0},    {0, 0, -100}, {0, 0, 100}, {100, 0, 0},
               {-100, 0, 0}, {0, 0, 50},   {12, 0, 50}};
    g.roads = {{0, 1}, {0, 5}, {5, 2}, {0, 3}, {0, 4}};
    g.paths = {{5, 6}};
    return g;
}

struct TurnCase {
    const char* name;
    std::vector<int> chain;
    std::vector<Vec3> points;
};

class LanePoints : public ::testing::TestWithParam<TurnCase> {};

TEST_P(LanePoints, KeepRightAndMeetAtTheLaneCorners) {
    World world;
    RouteGraph& g = crossing(world);
    std::vector<Vec3> points = g.lanePoints(GetParam().chain);
    ASSERT_EQ(points.size(), GetParam().points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, GetParam().points[i].x, 1e-4) << i;
        EXPECT_NEAR(points[i].z, GetParam().points[i].z, 1e-4) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    City, LanePoints,
    ::testing::Values(
        // North, then right (east): the corner of the two right-hand lanes.
        TurnCase{"RightTurn", {1, 0, 3}, {{2.5f, 0, -100}, {2.5f, 0, -2.5f}, {100, 0, -2.5f}}},
        // North, then left (west): across the junction to the far lane corner.
        TurnCase{"LeftTurn", {1, 0, 4}, {{2.5f, 0, -100}, {2.5f, 0, 2.5f}, {-100, 0, 2.5f}}},
        // Straight on: the lane runs through.
        TurnCase{"StraightOn", {1, 0, 5}, {{2.5f, 0, -100}, {2.5f, 0, 0}, {2.5f, 0, 50}}},
        // Off the street into a driveway: from the lane straight on to the driveway.
        TurnCase{"IntoTheDriveway", {0, 5, 6}, {{2.5f, 0, 0}, {2.5f, 0, 50}, {12, 0, 50}}},
        // Out of the driveway onto the street southward: straight to the near lane.
        TurnCase{"OutOfTheDriveway", {6, 5, 0}, {{12, 0, 50}, {-2.5f, 0, 50}, {-2.5f, 0, 0}}}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

TEST(RouteGraph, FindsTheCheapestWayAndTakesExtraCostIntoAccount) {
    World world;
    RouteGraph& g = crossing(world);
    EXPECT_EQ(g.findPath(1, 6), (std::vector<int>{1, 0, 5, 6}));
    EXPECT_TRUE(g.findPath(1, 99).empty());
    g.nodes.push_back({-100, 0, 50});  // a second way north: 4 -> 7 -> 5
    g.roads.push_back({4, 7});
    g.roads.push_back({7, 5});
    auto avoidCentre = [](const RouteGraph::Link& l) {
        return (l.from == 0 && l.to == 5) ? 1000.0f : 0.0f;  // a stop's zone on that lane
    };
    EXPECT_EQ(g.findPath(0, 5), (std::vector<int>{0, 5}));
    EXPECT_EQ(g.findPath(0, 5, avoidCentre), (std::vector<int>{0, 4, 7, 5}));
}

TEST(RouteGraph, TheNearestLaneFollowsTheHeading) {
    World world;
    RouteGraph& g = crossing(world);
    RouteGraph::Link lane;
    float along = 0;
    // Between the two lanes of the street south of the junction, heading north: the
    // northbound lane, though the southbound one is as near.
    ASSERT_TRUE(g.nearestLane({0, 0, -40}, {0, 0, 1}, lane, along));
    EXPECT_EQ(lane.from, 1);
    EXPECT_EQ(lane.to, 0);
    EXPECT_NEAR(along, 0.6f, 1e-3);
    ASSERT_TRUE(g.nearestLane({0, 0, -40}, {0, 0, -1}, lane, along));
    EXPECT_EQ(lane.from, 0);
    EXPECT_EQ(lane.to, 1);
    // Links naming missing nodes are left out.
    g.roads.push_back({0, 42});
    EXPECT_EQ(g.links().size(), 12u);
}

TEST(DriverBot, AnUnknownModeIsRefused) {
    World world;
    EXPECT_EQ(DriverBot::enable("race"), nullptr);
    EXPECT_NE(DriverBot::enable("stops"), nullptr);
}

TEST(DriverBot, StopsForSomethingInItsLaneAndDrivesOnOnceItIsGone) {
    RunOptions o;
    o.autopilot = "park";
    // A crate in the bus's lane 40 m ahead, not part of the layout; taken away after 20 s.
    o.onRunning = [](World& w) {
        GameObject* crate = addLayoutObstacle(w, {2.5f, 0.8f, -40}, {2, 1.6f, 1}, 0);
        crate->setParent(nullptr);
        crate->name = "Crate";
    };
    o.everyFrame = [](World& w, Notes& notes) {
        GameManager* gm = GameManager::ins;
        DriverBot* bot = w.findObjectOfType<DriverBot>();
        if (!gm || !gm->bus || !bot) return;
        const double t = w.time().time;
        if (t >= 18 && !notes.count("speed")) {
            notes["speed"] = gm->bus->currentSpeed;
            notes["gap"] = -40.5 - (gm->bus->gameObject().position().z + 6);  // crate to nose
            notes["waitsForCrate"] = bot->status.find("Crate") != std::string::npos;
        }
        if (t >= 20 && !notes.count("cleared")) {
            notes["cleared"] = 1;
            if (GameObject* crate = w.find("Crate")) w.destroy(crate);
        }
    };
    RunResult r = runLevel(o);
    EXPECT_LT(r.notes["speed"], 0.5) << r.report.dump();
    EXPECT_EQ(r.notes["waitsForCrate"], 1);
    EXPECT_GT(r.notes["gap"], 0.0) << "short of the crate";
    EXPECT_LT(r.notes["gap"], 5.0) << "but not far";
    EXPECT_EQ(r.report["state"], "LevelCompleted") << r.report.dump() << " " << r.botStatus;
    EXPECT_EQ(r.report["crashes"], 0);
}

TEST(DriverBot, GivesWayToAPersonInItsLaneAndDrivesOnOnceTheyAreGone) {
    RunOptions o;
    o.autopilot = "park";
    // One of the city's walkers stands still in the bus's lane 40 m ahead for 20 s, then is
    // back on the pavement and walks on.
    o.everyFrame = [](World& w, Notes& notes) {
        GameManager* gm = GameManager::ins;
        DriverBot* bot = w.findObjectOfType<DriverBot>();
        WalkerSystem* people = WalkerSystem::find(w);
        if (!gm || !gm->bus || !bot || !people || people->walkers().empty()) return;
        Walker* person = people->walkers().front();
        const double t = w.time().time;
        if (t < 20) {
            notes["placed"] = 1;
            person->setEnabled(false);
            person->gameObject().setPosition({2.5f, 0, -40});
            const double gap = -40.0 - (gm->bus->gameObject().position().z + 6);  // to the nose
            if (!notes.count("gap") || gap < notes["gap"]) notes["gap"] = gap;
            if (t > 15) {
                notes["speed"] = std::max<double>(notes["speed"], gm->bus->currentSpeed);
                notes["givesWay"] = bot->status.starts_with("giving way to a walker");
            }
        } else if (!notes.count("cleared")) {
            notes["cleared"] = 1;
            person->gameObject().setPosition({-2, 0, -40});
            person->setEnabled(true);
        }
    };
    RunResult r = runLevel(o);
    ASSERT_EQ(r.notes["placed"], 1) << "no walker in the city";
    EXPECT_LT(r.notes["speed"], 0.5) << r.report.dump();
    EXPECT_EQ(r.notes["givesWay"], 1) << r.botStatus;
    EXPECT_GT(r.notes["gap"], 0.0) << "short of the person";
    EXPECT_LT(r.notes["gap"], 10.0) << "but not far";
    EXPECT_EQ(r.report["state"], "LevelCompleted") << r.report.dump() << " " << r.botStatus;
    EXPECT_EQ(r.report["crashes"], 0);
}

}  // namespace
}  // namespace bd::scenario
