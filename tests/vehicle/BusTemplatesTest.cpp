// The five buses: each template builds the structure the game relies on, and each drives.
#include <cmath>
#include <set>

#include "BusFixture.h"
#include "cameras/RotateCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ObjectBuilder.h"

namespace bd::test {
namespace {

// The parameter is the bus index that placeBus turns into a template name, "buses/Bus0" to
// "buses/Bus4". Each test instance gets its own fixture and so its own world.
class EachBus : public BusFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EachBus, HasWhatTheGameExpects) {
    WheelDrive* b = placeBus(GetParam());
    // A bus that could not be built ends the test here, before the reference below is taken from
    // it.
    ASSERT_TRUE(b);
    GameObject& root = b->gameObject();
    EXPECT_EQ(root.tag, "Bus");
    // Paths are relative to the bus's root, and the failing path is printed, so a renamed child in
    // a template shows up by name.
    for (const char* path : {"Body", "Body/Mirrors", "Driver", "CamRig"}) {
        EXPECT_TRUE(root.find(path)) << path;
    }
    for (const char* point :
         {"CamLookAtTarget", "CamPosition", "CamDriverPosition", "CamLeftPosition",
          "CamRightPosition", "CamFrontPosition", "CamSidePosition"}) {
        EXPECT_TRUE(root.find(std::string("CamRig/") + point)) << point;
    }
    auto* eye = root.find("CamRig/CamDriverPosition")->getComponent<RotateCamera>();
    ASSERT_TRUE(eye);
    EXPECT_TRUE(eye->driverCamera);
    // The fixture reads wheels by position, 0 and 1 in front and 2 at the rear, so a shorter list
    // would break its helpers.
    EXPECT_GE(b->getWheels().size(), 4u);
    EXPECT_GE(b->audioSources.size(), 5u);
    EXPECT_TRUE(b->brakeMaterial);
    EXPECT_TRUE(b->steeringWheel);
    EXPECT_FALSE(b->doors.empty());
    EXPECT_FALSE(b->wheelParticles.empty());
    EXPECT_FALSE(b->boostParticles.empty());
    // The driver view looks ahead, down the road.
    Vec3 look = root.find("CamRig/CamDriverPosition")->forward();
    // For unit vectors the dot product is the cosine of the angle between them; 0.95 allows about
    // 18 degrees off straight ahead.
    EXPECT_GT(glm::dot(look, root.forward()), 0.95f);
}

TEST_P(EachBus, DrivesBrakesAndTurns) {
    WheelDrive* b = placeBus(GetParam());
    ASSERT_TRUE(b);
    key("W", true);
    float t = 0;
    // The 15 s limit ends the loop for a bus that never reaches 50. Its time is then past 12, so
    // the check below fails instead of the test hanging.
    while (shownSpeed() < 50 && t < 15) {
        step();
        t += 0.02f;
    }
    key("W", false);
    EXPECT_LT(t, 12) << "too slow to reach 50";
    EXPECT_GT(t, 4) << "too quick for a bus";
    key("S", true);
    run(5);
    // The absolute value rules out rolling backwards as well as still moving forwards.
    EXPECT_LT(std::fabs(forwardSpeed()), 0.1f);
    // No steering is given, so the bus should have kept to the z axis it started on; x is its
    // sideways drift.
    EXPECT_LT(std::fabs(b->gameObject().position().x), 0.5f);
}

// The bus's five sources in the order the drive model takes them, each with its own sound,
// and the wheels and brakes sound theirs while driving and braking.
TEST_P(EachBus, EachSoundSourcePlaysItsOwnClip) {
    WheelDrive* b = placeBus(GetParam());
    ASSERT_TRUE(b);
    const std::pair<Ref<AudioSource>, const char*> sources[] = {{b->engineAudio, "engine"},
                                                                {b->suspensionAudio, "suspension"},
                                                                {b->brakeAudio, "brake"},
                                                                {b->wheelAudio, "road"},
                                                                {b->boostAudio, "boost"}};
    for (const auto& [source, clip] : sources) {
        // Both the source and its clip are checked first because the next line reads the clip's
        // name through them.
        ASSERT_TRUE(source && source->clip) << clip;
        EXPECT_EQ(source->clip->name(), clip);
    }
    key("W", true);
    for (float t = 0; t < 15 && b->currentSpeed < 20; t += 0.02f) step();
    key("W", false);
    EXPECT_TRUE(b->wheelAudio->isPlaying()) << "the tyres are quiet at speed";
    // Silence before the brake key goes down gives the later check its meaning: the sound has to
    // start with the braking.
    EXPECT_FALSE(b->brakeAudio->isPlaying());
    key("S", true);
    run(0.2f);
    EXPECT_TRUE(b->brakeAudio->isPlaying()) << "the brakes are quiet when braking";
    key("S", false);
}

INSTANTIATE_TEST_SUITE_P(Buses, EachBus, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(BusFixture, TheFiveBusesDiffer) {
    // A set drops duplicates, so its size is the number of different values. Four angles are
    // enough, which lets two buses share one.
    std::set<float> speeds, torques, angles, masses;
    for (int i = 0; i < 5; ++i) {
        // A tenth of a second is enough here, as only values from the template are read and the
        // bus need not settle on its springs.
        WheelDrive* b = placeBus(i, 0.1f);
        ASSERT_TRUE(b);
        speeds.insert(b->defaultMaxSpeed);
        torques.insert(b->maxTorque);
        angles.insert(b->maxAngle);
        // placeBus points `body` at the newest bus, so this is the mass of bus i.
        masses.insert(body->mass);
        // Every bus is built at the origin, so each is moved aside before the next one appears:
        // bus 0 to x = 30, bus 4 to x = 150.
        b->gameObject().setPosition({30.0f * float(i + 1), 0, 0});
    }
    EXPECT_EQ(speeds.size(), 5u);
    EXPECT_EQ(torques.size(), 5u);
    EXPECT_GE(angles.size(), 4u);
    EXPECT_EQ(masses.size(), 5u);
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// A bus placed with a mass or a wheel no designer could mean is refused with the file and the
// place, while the buses as they are pass.
TEST_F(BusFixture, SizesAndMassesOutsideTheirRangeAreRefused) {
    // Empty `words` mark a value that must be accepted.
    struct Case {
        const char* set;
        const char* where;  // expected in the problem's place
        const char* words;  // and in its reason
    };
    const Case cases[] = {
        {R"("Rigidbody.mass": 12000)", "", ""},
        {R"("Rigidbody.mass": 0)", "set[\"Rigidbody.mass\"]", "above 0 and up to 100000 kg"},
        {R"("Rigidbody.mass": 250000)", "set[\"Rigidbody.mass\"]", "250000 is outside"},
        {R"("Wheels/WheelFrontLeft/WheelCollider.radius": 0.01)", "WheelFrontLeft", "0.05 to 3 m"},
        {R"("Wheels/WheelRearRight/WheelCollider.radius": 7)", "WheelRearRight", "7 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // `set` is spliced between braces as overrides on the template. A key names an optional
        // child path, then the component and the field, as in
        // Wheels/WheelFrontLeft/WheelCollider.radius.
        const std::string scene =
            std::string(R"({"objects": [{"template": "buses/Bus0", "set": {)") + c.set + "}}]}";
        SceneProblems problems;
        // Each case builds in a world of its own, so no bus from an earlier case remains. The
        // fixture is still needed, since its setup registers the scene types and points at the
        // game's data.
        World scratch;
        scratch.setInert(true);
        ObjectBuilder builder(scratch, "Depot.json", problems);
        scratch.beginBuild();
        builder.buildScene(nlohmann::json::parse(scene));
        builder.resolveReferences();
        scratch.endBuild();
        scratch.clear();
        if (std::string(c.words).empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front().text();
            continue;
        }
        // Exactly one problem is required: the bad value must not be reported twice, and
        // problems[0] is read below.
        ASSERT_EQ(problems.size(), 1u);
        // The fault is charged to the scene that set the value, not to the bus template it was
        // applied to.
        EXPECT_EQ(problems[0].file, "Depot.json");
        EXPECT_NE(problems[0].where.find(c.where), std::string::npos) << problems[0].text();
        EXPECT_NE(problems[0].reason.find(c.words), std::string::npos) << problems[0].text();
    }
}

}  // namespace
}  // namespace bd::test
