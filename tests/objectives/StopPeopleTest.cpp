// The people about the first city's bus stops, in the real scene with the real bus: each stop
// has a few standing on the pavement, clear of the street; they look at their phones or wave
// at the coming bus (each at most once) and look up when it is close. A person run into at
// the crash speed falls and the level is lost; not below it, nor once the level has ended;
// the passengers boarding a bus that stands at their stop are never run into.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "hud/CityFixture.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/BusStop.h"
#include "objectives/HumanFigure.h"
#include "objectives/ParkChecker.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace bd::test {
namespace {

class StopPeople : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        loadCity();
    }

    BusStop* stop(const std::string& name) {
        for (BusStop* s : world.findObjectsOfType<BusStop>())
            if (s->gameObject().name == name) return s;
        ADD_FAILURE() << "no stop " << name;
        return nullptr;
    }
    // The people waiting about a stop.
    std::vector<AIPeople*> waiting(BusStop* s) {
        std::vector<AIPeople*> people;
        GameObject* w = s ? s->gameObject().find("Waiting") : nullptr;
        if (!w) return people;
        for (GameObject* child : w->children())
            if (auto* p = child->getComponent<AIPeople>()) people.push_back(p);
        return people;
    }
    // The bus standing at `at` on the street, heading along +x.
    void standBus(Vec3 at) {
        bus->gameObject().setPosition(at);
        bus->gameObject().setRotation(euler({0, 90, 0}));
        if (auto* rb = bus->getComponent<Rigidbody>()) rb->setVelocity({0, 0, 0});
    }
    static bool isDead(AIPeople* p) { return p->getComponent<Animator>()->GetBool("isDead"); }
    static const char* pose(AIPeople* p) { return p->getComponent<HumanFigure>()->pose(); }
};

TEST_F(StopPeople, EveryStopHasPeopleStandingOnThePavementClearOfTheStreet) {
    const std::vector<BusStop*> stops = world.findObjectsOfType<BusStop>();
    ASSERT_EQ(stops.size(), 18u);
    for (BusStop* s : stops) {
        SCOPED_TRACE(s->gameObject().name);
        const std::vector<AIPeople*> people = waiting(s);
        EXPECT_GE(people.size(), 2u);
        for (AIPeople* p : people) {
            GameObject& o = p->gameObject();
            SCOPED_TRACE(o.name);
            ASSERT_NE(o.getComponent<HumanFigure>(), nullptr);
            ASSERT_NE(o.getComponent<BoxCollider>(), nullptr) << "the bus can run into them";
            // Back from the kerb line, away from the stop's lane.
            EXPECT_LT(s->gameObject().inverseTransformPoint(o.position()).z, -1.5f);
            // Standing on the pavement, with nothing solid where they stand.
            const Vec3 top = o.position() + Vec3(0, 6, 0);
            RaycastHit first;
            first.distance = 1e9f;
            for (const RaycastHit& h :
                 Physics::boxCastAll(top, {0.35f, 0.2f, 0.35f}, {0, -1, 0}, Quat(1, 0, 0, 0), 10)) {
                if (!h.collider || h.collider->isTrigger || h.gameObject == &o) continue;
                if (h.distance < first.distance) first = h;
            }
            ASSERT_NE(first.collider, nullptr);
            EXPECT_NEAR(first.point.y, 0.15f, 0.03f) << "met " << first.gameObject->path();
            EXPECT_NEAR(o.position().y, first.point.y, 0.03f) << "on the ground";
        }
    }
}

TEST_F(StopPeople, TheyWaveAtTheComingBusAtMostOnceAndLookUpWhenItIsClose) {
    BusStop* market = stop("MarketStop");
    const std::vector<AIPeople*> people = waiting(market);
    ASSERT_EQ(people.size(), 3u);
    // The bus stands in the street 20 m or so before the stop; every one of them may wave.
    standBus({28, 0.2f, -2.5f});
    for (AIPeople* p : people) {
        p->canWave = true;
        p->isWaved = false;
    }
    std::map<AIPeople*, int> waves;
    std::map<AIPeople*, bool> wasWaving;
    float firstWave = -1;
    for (int i = 0; i < 60 * 240 && (firstWave < 0 || i < firstWave * 60 + 60 * 20); ++i) {
        frame();
        for (AIPeople* p : people) {
            const float d = distance(p->gameObject().position(), bus->gameObject().position());
            ASSERT_GT(d, 10) << "the bus stands where they may wave";
            const bool nowWaving = std::string(pose(p)) == "waving";
            if (nowWaving && !wasWaving[p]) {
                waves[p] += 1;
                if (firstWave < 0) firstWave = float(i) / 60;
            }
            wasWaving[p] = nowWaving;
        }
    }
    ASSERT_GE(firstWave, 0) << "nobody waved in four minutes";
    for (AIPeople* p : people) EXPECT_LE(waves[p], 1) << p->gameObject().name;

    // The bus drives up to them: each stops waving and texting and looks up at it.
    for (AIPeople* p : people) {
        p->getComponent<Animator>()->SetBool("isWaving", true);
        p->getComponent<Animator>()->SetBool("isTexting", true);
    }
    standBus({48, 0.2f, -2.5f});
    run(1.2);
    for (AIPeople* p : people) {
        SCOPED_TRACE(p->gameObject().name);
        ASSERT_LT(distance(p->gameObject().position(), bus->gameObject().position()), 10);
        EXPECT_STREQ(pose(p), "idle");
    }
}

TEST_F(StopPeople, APersonRunIntoAtTheCrashSpeedFallsAndTheLevelIsLost) {
    AIPeople* person = waiting(stop("MarketStop")).front();
    GameObject* figure = &person->gameObject();
    auto* checker = bus->getComponent<ParkChecker>();
    ASSERT_NE(checker, nullptr);
    auto hit = [&](GameObject* part, int display, float speed) {
        bus->speedDisplay = display;
        bus->currentSpeed = speed;
        Collision c;
        c.gameObject = part;
        c.collider = part->getComponent<BoxCollider>();
        c.contacts.push_back({figure->position() + Vec3(0, 1, 0), Vec3{0, 0, -1}, 0});
        checker->onCollisionEnter(c);
    };
    auto reset = [&](GameState state) {
        level->gameState = state;
        level->failReason = 0;
        person->forceCurrentAnim = false;
        person->getComponent<Animator>()->SetBool("isDead", false);
    };
    struct Case {
        GameState state;
        int display;
        float speed;
        bool hit;
    };
    const Case cases[] = {
        {GameState::Running, 1, 6.9f, false},
        {GameState::Running, 1, 7.0f, true},
        {GameState::Running, 2, 4.34f, false},
        {GameState::Running, 2, 4.347f, true},
        {GameState::Running, 1, 60, true},
        // Once the level has ended, or while it is paused, nothing more happens.
        {GameState::Paused, 1, 30, false},
        {GameState::LevelCompletedAnimation, 1, 30, false},
        {GameState::LevelCompleted, 1, 30, false},
        {GameState::LevelFailedAnimation, 1, 30, false},
        {GameState::LevelFailed, 1, 30, false},
        {GameState::StartPoliceCrashAnimation, 1, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.display << " " << c.speed);
        reset(c.state);
        hit(figure, c.display, c.speed);
        EXPECT_EQ(isDead(person), c.hit);
        EXPECT_EQ(level->failReason, c.hit ? 5 : 0);
        EXPECT_EQ(level->gameState, c.hit ? GameState::LevelFailedAnimation : c.state);
        EXPECT_EQ(level->crashCount, 0) << "a person is no crash";
    }
    // A part of the figure counts as the person, who turns to the bus to fall away from it;
    // the level-failed window then says what happened.
    reset(GameState::Running);
    hit(figure->find("Body/LeftLeg"), 1, 30);
    EXPECT_TRUE(isDead(person));
    Vec3 toBus = bus->gameObject().position() - figure->position();
    toBus.y = 0;
    EXPECT_GT(glm::dot(figure->forward(), normalized(toBus)), 0.99f);
    run(3);
    EXPECT_EQ(level->gameState, GameState::LevelFailed);
    GameObject* sub = level->getCanvas()->find("LevelEndWindow/Bg/SubText");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->activeInHierarchy());
    EXPECT_EQ(sub->getComponent<Text>()->text, "You hit a pedestrian");
    EXPECT_LT(figure->find("Body")->up().y, 0.05f) << "lying on the ground";
}

TEST_F(StopPeople, PassengersBoardingTheBusAtTheirStopAreNeverRunInto) {
    BusStop* market = stop("MarketStop");
    // The bus stands in the stop's arrival zone, in the lane beside the kerb.
    standBus({50, 0.2f, -3.3f});
    for (int i = 0; i < 60 * 30 && !market->passengersLoaded; ++i) frame();
    EXPECT_TRUE(market->busEntered);
    EXPECT_TRUE(market->passengersLoaded);
    EXPECT_EQ(level->passengersOnBoard, BusStop::kLevelOnePassengers);
    // Five fares meet level 1's target: the level is won, not lost.
    EXPECT_EQ(level->gameState, GameState::LevelCompletedAnimation);
    EXPECT_EQ(level->failReason, 0);
    for (AIPeople* p : waiting(market)) EXPECT_FALSE(isDead(p)) << p->gameObject().name;
}

}  // namespace
}  // namespace bd::test
