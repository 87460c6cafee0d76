/*
 * Spawns pedestrians and a police officer from templates, then checks how animator flags become
 * body poses and when behaviour sets or clears those flags. The pedestrian tests share helpers
 * that place a person in the fixture's world and read its joints after simulated time has run.
 * Flags are forced after a first frame, because start-up makes random choices of its own. Tests
 * that measure from the bus start the level before they read its position.
 */
#include "LevelFixture.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/HumanFigure.h"
#include "platform/physics/Physics.h"

namespace bd::test {
namespace {

class PeopleTest : public LevelFixture {
protected:
    GameObject* person(const char* templateName, Vec3 at) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find(templateName, t, problems))
            << (problems.empty() ? "" : problems.front().text());
        return world.instantiate(t, at, identityQuat());
    }
    Animator* animator(GameObject* o) { return o->getComponent<Animator>(); }
    // Folds the Euler angle from 0..360 into -180..180, so a joint read as 325 becomes -35 and
    // opposite swings compare as negatives.
    float angle(GameObject* o, const char* joint, int axis) {
        float a = o->find(std::string("Body/") + joint)->localEulerAngles()[axis];
        return a > 180 ? a - 360 : a;
    }
};

TEST_F(PeopleTest, EachParameterShowsItsPose) {
    GameObject* p = person("people/Pedestrian", {0, 0, 50});
    auto* figure = p->getComponent<HumanFigure>();
    Animator* a = animator(p);
    frame();
    // Some pedestrians start out texting, so both flags are cleared before idle is expected.
    a->SetBool("isTexting", false);
    a->SetBool("isWaving", false);
    frame();
    EXPECT_STREQ(figure->pose(), "idle");
    a->SetBool("isWaving", true);
    frame();
    EXPECT_STREQ(figure->pose(), "waving");
    EXPECT_GT(angle(p, "RightArm", 2), 120);  // the right arm raised above the head
    a->SetBool("isWaving", false);
    a->SetBool("isTexting", true);
    frame();
    EXPECT_STREQ(figure->pose(), "texting");
    EXPECT_NEAR(angle(p, "Head", 0), 35, 1e-3);  // head bent over the phone
    EXPECT_TRUE(p->find("Body/RightArm/Phone")->activeSelf());
    a->SetBool("isTexting", false);
    a->SetBool("isWalking", true);
    frame();
    const float first = angle(p, "LeftLeg", 0);
    run(0.14);
    EXPECT_STREQ(figure->pose(), "walking");
    EXPECT_NE(first, angle(p, "LeftLeg", 0));
    EXPECT_NEAR(angle(p, "LeftLeg", 0), -angle(p, "RightLeg", 0), 1e-3);
    // isWalking is still true here, so this also checks that death takes precedence over walking.
    a->SetBool("isDead", true);
    frame();
    EXPECT_STREQ(figure->pose(), "dead");
    // The fall shows: part way over after 0.4 s, lying on the ground once it has taken its time.
    run(0.4);
    // The y of the up vector is the cosine of the tilt: 1 upright, 0 lying. The bounds 0.95 and
    // 0.2 allow roughly 18 to 78 degrees.
    const float falling = p->find("Body")->up().y;
    EXPECT_GT(falling, 0.2f);
    EXPECT_LT(falling, 0.95f);
    run(figure->fallTime);
    const Vec3 up = p->find("Body")->up();
    EXPECT_NEAR(up.y, 0, 1e-4);  // lying on the ground
}

TEST_F(PeopleTest, AWalkerHoldsItsPoseWhileTheWorldIsPaused) {
    GameObject* p = person("people/Pedestrian", {0, 0, 50});
    Animator* a = animator(p);
    frame();
    a->SetBool("isTexting", false);
    a->SetBool("isWaving", false);
    a->SetBool("isWalking", true);
    run(0.1);
    const float leg = angle(p, "LeftLeg", 0);
    Physics::setPaused(true);
    run(0.5);
    // A leg at zero could be merely standing, and the equality below would then prove nothing
    // about a held stride.
    EXPECT_NE(leg, 0);
    EXPECT_EQ(angle(p, "LeftLeg", 0), leg);
    Physics::setPaused(false);
    run(0.1);
    EXPECT_NE(angle(p, "LeftLeg", 0), leg);
}

TEST_F(PeopleTest, StartDecidesWavingAndTextingOnce) {
    int wavers = 0, texters = 0;
    const int n = 400;
    // A large crowd is needed because the shares below are random.
    for (int i = 0; i < n; ++i) person("people/Pedestrian", {float(i), 0, 500});
    frame();
    for (AIPeople* p : world.findObjectsOfType<AIPeople>()) {
        wavers += p->canWave;
        texters += animator(&p->gameObject())->GetBool("isTexting");
        EXPECT_FALSE(animator(&p->gameObject())->GetBool("isDead"));
    }
    EXPECT_NEAR(wavers / double(n), 0.2, 0.06);
    EXPECT_NEAR(texters / double(n), 0.3, 0.07);
}

struct WaveCase {
    float distance;
    bool waves;
};

// PeopleTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second copy of that base.
class WaveTest : public PeopleTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveTest, WavesAtTheBusOnlyBetweenFiveAndThirtyMetresAndOnce) {
    startLevel();
    const Vec3 busAt = gm->bus->gameObject().position();
    GameObject* p = person("people/Pedestrian", busAt + Vec3{GetParam().distance, 0, 0});
    auto* ai = p->getComponent<AIPeople>();
    frame();
    // Set after the first frame, so the random choice made at start cannot overwrite it.
    ai->canWave = true;
    int waves = 0;
    bool was = false;
    // About 400 s of checks: a wave is a one-in-a-hundred draw per check.
    for (int i = 0; i < 4000; ++i) {
        world.runFrame(0.1);
        // Refilled on each step so the parking time cannot run down during the long wait.
        gm->remainingParkingTime = 100;
        const bool now = animator(p)->GetBool("isWaving");
        // Counts changes from false to true, so a wave lasting many steps adds one and a second
        // wave would add another.
        waves += now && !was;
        was = now;
    }
    EXPECT_EQ(waves, GetParam().waves ? 1 : 0);
    EXPECT_EQ(ai->isWaved, GetParam().waves);
}

// 4 and 31 lie just outside the waving range, 20 well inside it.
INSTANTIATE_TEST_SUITE_P(Distances, WaveTest,
                         ::testing::Values(WaveCase{4, false}, WaveCase{20, true},
                                           WaveCase{31, false}));

TEST_F(PeopleTest, CloseBusStopsWavingAndTexting) {
    startLevel();
    GameObject* p = person("people/Pedestrian", gm->bus->gameObject().position() + Vec3{8, 0, 0});
    frame();
    animator(p)->SetBool("isTexting", true);
    animator(p)->SetBool("isWaving", true);
    run(1.2);
    EXPECT_FALSE(animator(p)->GetBool("isTexting"));
    EXPECT_FALSE(animator(p)->GetBool("isWaving"));
}

TEST_F(PeopleTest, OfficerOfThePoliceSceneFreezesWritingTheTicket) {
    startLevel();
    Template officer;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("people/PoliceOfficer", officer, problems));
    // A single template leaves the scene no other officer to pick.
    gm->policeTemplates = {officer};
    GameObject* car = world.createObject("PoliceCar");
    car->setPosition(gm->bus->gameObject().position() + Vec3{0, 0, 6});
    // The spawn points are children of the car, so this one sits 1.5 to the side of it wherever
    // the car stands.
    world.createObject("DriverSpawn", car)->setLocalPosition({-1.5f, 0, 0});
    world.createObject("PlayerSpawn", car);
    Collision hit;
    hit.gameObject = car;
    gm->startPoliceCrashAnimation(hit);
    run(3.1);
    GameObject* o = world.find("PoliceOfficer");
    ASSERT_NE(o, nullptr);
    auto* ai = o->getComponent<AIPeople>();
    EXPECT_TRUE(ai->forceCurrentAnim);
    EXPECT_TRUE(animator(o)->GetBool("isTexting"));
    EXPECT_STREQ(o->getComponent<HumanFigure>()->pose(), "texting");
    EXPECT_FALSE(o->getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(o->getComponent<Rigidbody>()->isKinematic);
    // The bus right beside it changes nothing any more.
    gm->bus->gameObject().setPosition(o->position() + Vec3{3, 0, 0});
    // The bus is now closer than the 8 m at which an ordinary pedestrian stops texting, and the
    // wait is longer than that test's 1.2 s.
    run(2);
    EXPECT_TRUE(animator(o)->GetBool("isTexting"));
}

TEST(Animator, ParametersReadFalseUntilSet) {
    World w;
    auto* a = w.createObject("Figure")->addComponent<Animator>();
    EXPECT_FALSE(a->GetBool("isWaving"));
    a->SetBool("isSitting", true);  // a new parameter is added
    EXPECT_TRUE(a->hasParameter("isSitting"));
    EXPECT_TRUE(a->GetBool("isSitting"));
}

}  // namespace
}  // namespace bd::test
