// Traffic on a hill: a street climbing 8 m over its 90 m between a junction in the valley and
// one on the hill. The cars keep to the lane on the map and ride on the road itself, nose up
// the climb, and the lights stand on the ground at each junction.
#include <gtest/gtest.h>

#include <cmath>

#include "CrossroadFixture.h"
#include "platform/traffic/TrafficLightPost.h"

namespace bd::test {
namespace {

constexpr float kRise = 8;   // m from the lower junction to the upper one
constexpr float kRun = 100;  // m between the junctions' centres

float roadHeight(float z) {
    return std::clamp((z - 5) / 90, 0.0f, 1.0f) * kRise;
}

class HillTraffic : public ::testing::Test {
protected:
    World world;
    TrafficSystem* traffic = nullptr;

    void SetUp() override {
        openTrafficTestStore();
        Random::setSeed(3);
        SaveStore::instance().setInt("TrafficDensity", 1);
        world.service<PhysicsWorld>();
        // Junctions at the foot and the top, each with streets off both sides (lights where
        // three streets meet), and the climbing street between them on a tilted frame.
        for (float z : {0.0f, kRun}) {
            const float y = roadHeight(z);
            GameObject* j = buildTemplate(world, "city/Junction");
            ASSERT_NE(j, nullptr);
            j->setPosition({0, y, z});
            for (float x : {-50.0f, 50.0f}) {
                GameObject* side = buildTemplate(world, "city/Road");
                ASSERT_NE(side, nullptr);
                side->setPositionAndRotation({x, y, z}, euler({0, 90, 0}));
            }
        }
        const float slope = std::atan2(kRise, 90.0f) * kRad2Deg;
        GameObject* hill = world.createObject("Hill");
        hill->setPositionAndRotation({0, kRise / 2, kRun / 2}, euler({-slope, 0, 0}));
        GameObject* climb = buildTemplate(world, "city/HillRoad");
        ASSERT_NE(climb, nullptr);
        climb->setParent(hill, false);
        climb->setLocalScale({1, 1, std::hypot(90.0f, kRise)});
        GameObject* t = world.createObject("Traffic");
        traffic = t->addComponent<TrafficSystem>();
        Template hatch, post;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find("traffic/Hatchback", hatch, problems));
        ASSERT_TRUE(TemplateLibrary::instance().find("city/TrafficLight", post, problems));
        traffic->pools.push_back({"Cars", {hatch}});
        traffic->lightPostTemplate = post;
        runSteps(world, 1);
        ASSERT_EQ(traffic->cars().size(), 1u);
    }

    int uphillLane() const {
        const auto& segs = traffic->graph().segments;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            if (s.isLane && s.points.back().z - s.points.front().z > 80) return int(i);
        }
        return -1;
    }
};

TEST_F(HillTraffic, ACarClimbsTheStreetOnTheRoadNoseUp) {
    const int lane = uphillLane();
    ASSERT_GE(lane, 0);
    const auto& seg = traffic->graph().segments[lane];
    EXPECT_NEAR(seg.length, 90, 0.1) << "the lane is as long as it is on the map";
    auto& car = const_cast<TrafficSystem::Car&>(traffic->cars()[0]);
    traffic->place(car, lane, 10);
    GameObject& o = car.car->gameObject();
    const float grade = kRise / 90;
    for (int k = 0; k < 5 * 50; ++k) {
        runSteps(world, 1);
        if (car.segment != lane) break;
        const Vec3 p = o.position();
        ASSERT_NEAR(p.y, roadHeight(p.z), 0.05f) << "on the road at z " << p.z;
        ASSERT_NEAR(o.forward().y / std::hypot(o.forward().x, o.forward().z), grade, 0.01f);
    }
    EXPECT_GT(o.position().z, 20) << "it drove up";
}

TEST_F(HillTraffic, TheLightsStandOnTheGroundAtEachJunction) {
    auto posts = world.findObjectsOfType<TrafficLightPost>();
    ASSERT_EQ(posts.size(), 6u);  // three ways into each junction
    for (TrafficLightPost* p : posts) {
        const Vec3 at = p->gameObject().position();
        EXPECT_NEAR(at.y, at.z > kRun / 2 ? kRise : 0, 0.01f) << at.x << ", " << at.z;
    }
}

}  // namespace
}  // namespace bd::test
