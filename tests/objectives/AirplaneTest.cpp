/*
 * Checks that a controller sends out a single airplane after a random wait, that it flies straight
 * and is removed after three minutes, and that none starts while the level is paused. Each test
 * builds the controller from the game's template with a fixed seed, then steps the world and looks
 * for airplanes in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ObjectiveFixture.h"
#include "objectives/AIAirplane.h"
#include "objectives/AirplaneController.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

// A controller with the game's airplane and two spawn points high over the town, facing
// opposite ways.
class AirplaneTest : public ObjectiveFixture {
protected:
    void build(unsigned seed) {
        // Seeded before the controller exists, so its choice of wait and spawn point follows from
        // `seed`.
        Random::setSeed(seed);
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("objectives/Airplane", t, problems));
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        GameObject* sky = world.createObject("Airplanes");
        controller = sky->addComponent<AirplaneController>();
        controller->airplaneTemplates = {t};
        for (float x : {-300.0f, 300.0f}) {
            GameObject* p = world.createObject(x < 0 ? "West" : "East", sky);
            p->setPosition({x, 150, 0});
            // The west point faces +x and the east point -x, so a plane from either one crosses
            // over the town.
            p->setEulerAngles({0, x < 0 ? 90.0f : -90.0f, 0});
            controller->spawnPoints.emplace_back(p);
        }
    }
    std::vector<AIAirplane*> flying() const { return world.findObjectsOfType<AIAirplane>(); }
    // Runs until an airplane flies or `limit` seconds have passed; the time it appeared.
    double untilAirplane(double limit) {
        // A timeout is not reported: the caller gets the clock at the limit, about 200 s after the
        // start in the first test, which then fails its 180.1 s bound.
        const double end = world.time().time + limit;
        while (flying().empty() && world.time().time < end) frames(1);
        return world.time().time;
    }

    AirplaneController* controller = nullptr;
};

TEST_F(AirplaneTest, OneAirplaneSetsOffBetweenHalfAMinuteAndThreeMinutesIn) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        if (controller) world.destroy(&controller->gameObject());
        // A plane left from the previous seed would end the next wait at once.
        for (AIAirplane* a : flying()) world.destroy(&a->gameObject());
        frames(1);
        build(seed);
        const double t0 = world.time().time;
        const double at = untilAirplane(200) - t0;
        EXPECT_GE(at, 30.0);
        EXPECT_LE(at, 180.1);
        ASSERT_EQ(flying().size(), 1u);
        const Vec3 p = flying()[0]->gameObject().position();
        EXPECT_NEAR(std::abs(p.x), 300.0f, 1.0f);
        EXPECT_NEAR(p.y, 150.0f, 0.01f);
    }
}

TEST_F(AirplaneTest, ItFliesStraightAheadAloneAndLeavesTheSkyAfterThreeMinutes) {
    build(11);
    untilAirplane(200);
    ASSERT_EQ(flying().size(), 1u);
    AIAirplane* plane = flying()[0];
    // Turns false once the object is destroyed, which a plain pointer could not show.
    const Ref<GameObject> object = &plane->gameObject();
    const Vec3 from = object->position();
    const Vec3 ahead = object->forward();
    EXPECT_EQ(controller->airplanes.size(), 1u);

    runFor(10);
    // 200 m in 10 s is a speed of 20 m/s.
    EXPECT_NEAR(distance(object->position(), from + ahead * 200.0f), 0.0f, 0.5f);
    EXPECT_NEAR(object->position().y, 150.0f, 0.01f);

    // Alone in the sky for its whole flight, then gone; no other follows.
    for (int s = 10; s < 179; ++s) {
        runFor(1);
        ASSERT_EQ(flying().size(), 1u) << s;
    }
    // The loop ended 179 s after the plane was sighted, so this reaches 180.5 s.
    runFor(1.5);
    EXPECT_FALSE(object);
    EXPECT_TRUE(controller->airplanes.empty());
    EXPECT_TRUE(flying().empty());
    runFor(600);
    EXPECT_TRUE(flying().empty());
}

TEST_F(AirplaneTest, NoneSetsOffWhileTheLevelIsNotRunning) {
    build(3);
    gm->gameState = GameState::Paused;
    // Outlasts the longest wait of 180 s, so the plane is already due when the level resumes. A
    // wait started afresh would take at least 30 s, not two frames.
    runFor(200);
    EXPECT_TRUE(flying().empty());
    gm->gameState = GameState::Running;
    frames(2);
    EXPECT_EQ(flying().size(), 1u);
}

}  // namespace
}  // namespace bd::test
