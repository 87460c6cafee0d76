#pragma once
// A small town for the traffic's rules: one junction with lights at the origin and the real
// road template on its four sides (lanes running 95 m out), the real hatchback in one pool,
// and a save store in a fresh folder. Cars are placed by hand after the first frame.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TrafficTestWorld.h"
#include "platform/core/Random.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "support/TempDir.h"

namespace bd::test {

inline void openTrafficTestStore() {
    static bool done = [] {
        SaveStore::openInstance(programTempDir("bd-traffic-test").path());
        return true;
    }();
    (void)done;
}

class CrossroadFixture : public ::testing::Test {
protected:
    World world;
    TrafficSystem* traffic = nullptr;

    // A crossroad with `cars` hatchbacks, run for one frame (the start-up placement).
    void build(int cars) {
        openTrafficTestStore();
        Random::setSeed(3);
        SaveStore::instance().setInt("TrafficDensity", cars);
        world.service<PhysicsWorld>();
        GameObject* j = buildTemplate(world, "city/Junction");
        ASSERT_NE(j, nullptr);
        const struct {
            Vec3 at;
            float turn;
        } roads[] = {{{0, 0, -50}, 0}, {{0, 0, 50}, 0}, {{-50, 0, 0}, 90}, {{50, 0, 0}, 90}};
        for (const auto& r : roads) {
            GameObject* road = buildTemplate(world, "city/Road");
            ASSERT_NE(road, nullptr);
            road->setPositionAndRotation(r.at, euler({0, r.turn, 0}));
        }
        GameObject* t = world.createObject("Traffic");
        traffic = t->addComponent<TrafficSystem>();
        Template hatch;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find("traffic/Hatchback", hatch, problems));
        traffic->pools.push_back({"Cars", {hatch}});
        Template post;
        ASSERT_TRUE(TemplateLibrary::instance().find("city/TrafficLight", post, problems));
        traffic->lightPostTemplate = post;
        runSteps(world, 1);
        ASSERT_EQ(int(traffic->cars().size()), std::max(1, cars));
    }

    TrafficSystem::Car& car(int i) { return const_cast<TrafficSystem::Car&>(traffic->cars()[i]); }

    // The lane coming into the junction from the south (northbound, x = +2.5), and the lane
    // going on north from the junction.
    int lane(Vec3 direction, bool intoJunction) const {
        const auto& segs = traffic->graph().segments;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            if (!s.isLane) continue;
            Vec3 d = normalized(s.points.back() - s.points.front());
            if (dot(d, direction) < 0.99f) continue;
            if (intoJunction ? s.junction >= 0 : s.startJunction >= 0) return int(i);
        }
        return -1;
    }
    int northIn() const { return lane({0, 0, 1}, true); }
    int northOut() const { return lane({0, 0, 1}, false); }

    // The connector from a lane straight on.
    int straightFrom(int laneId) const {
        for (int c : traffic->graph().segments[laneId].next)
            if (traffic->graph().segments[c].turn == 0) return c;
        return -1;
    }

    // Puts car i on a lane, `s` metres along it, heading straight on at the junction.
    void put(int i, int laneId, float s) {
        traffic->place(car(i), laneId, s);
        if (traffic->graph().segments[laneId].junction >= 0) car(i).next = straightFrom(laneId);
    }
    // Takes car i off the road (out of a test's way): far down a dead-end lane.
    void park(int i) { put(i, lane({0, 0, -1}, false), 88); }

    // Game seconds until the light of a lane shows `c`.
    void runUntilLight(int laneId, LightColour c) {
        for (int k = 0; k < 5000 && traffic->laneLight(laneId) != c; ++k) runSteps(world, 1);
    }
    void runSeconds(float s) { runSteps(world, int(s / 0.02f + 0.5f)); }
};

}  // namespace bd::test
