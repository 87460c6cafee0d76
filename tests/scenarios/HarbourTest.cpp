// The harbour (levels 16 to 30) as the game plays it: the scene passes its check, lists the
// level controller's 45 layouts, builds each of its own fifteen, and the driver bot parks in
// each through the real controls; its traffic flows over the bridge without gridlock; and the
// quay edges and the bridge's railings keep a bus at full gas out of the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "scenarios/LayoutCheck.h"
#include "scenarios/ScenarioRun.h"
#include "scenarios/TrafficWatch.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr int kFirstLevel = 16;
constexpr int kLastLevel = 30;

std::string layoutName(int level) {
    return "layouts/City2/L" + std::to_string(level);
}

TEST(HarbourScene, PassesTheSceneCheck) {
    prepare();
    SceneProblems problems = SceneManager::check("City2");
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
}

// Level n of any chapter plays the harbour's layout of the same rank: its own fifteen at
// levels 16 to 30, and the same fifteen again at 1 to 15 and 31 to 45.
TEST(HarbourScene, ListsFortyFiveLayoutsOfTheSameRankInEveryChapter) {
    RunOptions o;
    o.level = kFirstLevel;
    o.maxSeconds = 0.2;
    o.stopWhenEnded = false;
    o.everyFrame = [](World&, Notes& n) {
        GameManager* gm = GameManager::ins;
        if (!gm || n.count("entries")) return;
        n["entries"] = double(gm->parkingLotTemplates.size());
        for (std::size_t i = 0; i < gm->parkingLotTemplates.size(); ++i) {
            const int rank = int(i % 15);
            n["wrong at " + std::to_string(i + 1)] =
                gm->parkingLotTemplates[i].name() != layoutName(kFirstLevel + rank);
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.report["scene"], "City2");
    EXPECT_EQ(r.notes["entries"], 45);
    for (const auto& [k, v] : r.notes) {
        if (k.starts_with("wrong")) {
            EXPECT_EQ(v, 0) << k;
        }
    }
}

class HarbourLayout : public ::testing::TestWithParam<int> {};

TEST_P(HarbourLayout, BuildsWithoutAFault) {
    prepare();
    const std::string name = layoutName(GetParam());
    expectLayoutBuilds(name);
}

TEST_P(HarbourLayout, TheDriverBotParksInIt) {
    RunOptions o;
    o.level = GetParam();
    o.autopilot = "park";
    RunResult r = runLevel(o);
    ASSERT_EQ(r.report["state"], "LevelCompleted")
        << "level " << GetParam() << ": " << r.report.dump() << " (driver: " << r.botStatus << ")";
    EXPECT_EQ(r.report["scene"], "City2");
    EXPECT_EQ(r.report["level"], GetParam());
    EXPECT_GE(r.report["earnedCoins"].get<int>(), 100) << "parked: the bonus is paid";
    EXPECT_EQ(r.report["crashes"], 0) << r.report.dump();
}

INSTANTIATE_TEST_SUITE_P(City2, HarbourLayout, ::testing::Range(kFirstLevel, kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "L" + std::to_string(i.param);
                         });

// Three minutes of the harbour's traffic at the default density, over the bridge and round
// both banks: no car stands for a minute, leaves the roads or runs into another.
TEST(HarbourTraffic, ThreeMinutesFlowWithoutGridlockOrCrash) {
    RunOptions o;
    o.level = kFirstLevel;
    o.maxSeconds = 180;
    o.stopWhenEnded = false;
    auto watch = std::make_shared<TrafficWatch>();
    o.everyFrame = [watch](World& world, Notes& notes) { watch->check(world, notes); };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.report["scene"], "City2");
    const Notes& n = r.notes;
    EXPECT_EQ(n.count("no traffic"), 0u);
    EXPECT_EQ(n.count("cars standing over a minute"), 0u) << n.at("longest still");
    EXPECT_EQ(n.count("cars off the roads"), 0u) << n.at("cars off the roads");
    EXPECT_EQ(n.count("overlapping pairs"), 0u) << n.at("overlapping pairs");
}

// The traffic taken off the roads: these runs are about the quay edges and the railings.
void clearTraffic(World& w) {
    TrafficSystem* traffic = TrafficSystem::find(w);
    if (!traffic) return;
    traffic->setEnabled(false);
    for (const TrafficSystem::Car& c : traffic->cars())
        if (TrafficCar* car = c.car.get()) car->gameObject().setActive(false);
}

struct WaterCase {
    const char* name;
    int level;
    Vec3 start;  // where the bus is put once the level runs
    float yaw;   // its heading, degrees (0 north, 90 east)
    float steering;
    float maxZ;  // the bus's origin stays south of this line...
    float minZ;  // ...and north of this one
};

void PrintTo(const WaterCase& c, std::ostream* os) {
    *os << c.name;
}

class HarbourEdge : public ::testing::TestWithParam<WaterCase> {};

// Half a minute at full gas toward the water: the bus stays on the ground, on its side of the
// water's edge (the ferry quay's edge at z 20, the crane quay's at z 120), and over the water
// only ever on the bridge's deck, between its railings.
TEST_P(HarbourEdge, FullGasTowardTheWaterStaysOnLand) {
    const WaterCase& c = GetParam();
    RunOptions o;
    o.level = c.level;
    o.maxSeconds = 30;
    o.stopWhenEnded = false;
    o.onRunning = [c](World& w) {
        clearTraffic(w);
        WheelDrive* bus = levelBus();
        if (!bus) return;
        bus->gameObject().setPositionAndRotation(c.start, angleAxis(c.yaw, Vec3(0, 1, 0)));
    };
    o.everyFrame = [c](World&, Notes& n) {
        WheelDrive* bus = levelBus();
        if (!bus || !InputManager::ins) return;
        InputManager::ins->gasInputMobile = 1;
        InputManager::ins->steeringInputMobile = c.steering;
        const Vec3 p = bus->gameObject().position();
        n["lowest"] = std::min(n.count("lowest") ? n["lowest"] : 1e9, double(p.y));
        n["northmost"] = std::max(n.count("northmost") ? n["northmost"] : -1e9, double(p.z));
        n["southmost"] = std::min(n.count("southmost") ? n["southmost"] : 1e9, double(p.z));
        // Between the quays (z 20 to 120) only the bridge's deck carries a bus.
        if (p.z > 20 && p.z < 120)
            n["widest over the water"] =
                std::max(n.count("widest over the water") ? n["widest over the water"] : 0.0,
                         double(std::fabs(p.x)));
        n["moved"] =
            std::max(n.count("moved") ? n["moved"] : 0.0, double(glm::length(p - c.start)));
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("lowest")) << r.report.dump();
    EXPECT_GT(r.notes["lowest"], -0.5) << r.report.dump();
    EXPECT_LT(r.notes["northmost"], c.maxZ) << r.report.dump();
    EXPECT_GT(r.notes["southmost"], c.minZ) << r.report.dump();
    EXPECT_LT(r.notes["widest over the water"], 6.6) << r.report.dump();
    EXPECT_GT(r.notes["moved"], 8) << "the bus should have driven up to the edge";
}

INSTANTIATE_TEST_SUITE_P(
    City2, HarbourEdge,
    ::testing::Values(
        // From the quay road north over the ferry quay, straight at the water.
        WaterCase{"OverTheFerryQuay", 20, {-20, 0.3, -2.5}, 0, 0, 20, -10},
        // From the east end of the crane road south over the crane quay, straight at the water.
        WaterCase{"OverTheCraneQuay", 16, {112, 0.45, 139}, 180, 0, 150, 120},
        // On the bridge, steering hard into its east railing, or its west one: the bus scrapes
        // along it and may leave the bridge at its far end, onto the crane road.
        WaterCase{"IntoTheBridgesRailingEast", 19, {2.5, 0.3, 40}, 0, 0.6f, 300, 25},
        WaterCase{"IntoTheBridgesRailingWest", 19, {2.5, 0.3, 40}, 0, -0.6f, 300, 25}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bd::scenario
