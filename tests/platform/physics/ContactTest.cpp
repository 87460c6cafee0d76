/*
 * Lets bodies meet triggers and solid boxes and reads what the ContactRecorder on either side has
 * counted. An overlap should give one enter and one exit per pair of objects, however many shapes
 * the body has, and also when a collider is switched off or destroyed halfway. Collisions should
 * report the other object, points on the touched face and a normal that depends on who is
 * listening. Events arrive while steps run, so the counters are read after runSteps.
 */
#include <gtest/gtest.h>

#include "ContactRecorder.h"
#include "PhysicsTestWorld.h"
#include "platform/physics/SphereCollider.h"

namespace bd::test {
namespace {

// A trigger volume and a body without gravity that flies through it along x.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        zone = world.createObject("Zone");
        auto* box = zone->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->setSize({4, 4, 4});
        zoneLog = zone->addComponent<ContactRecorder>();
    }
    // Makes a body of one box and shapes - 1 spheres stacked upwards, flying at 5 m/s or 0.1 m per
    // step. The spheres, of radius 0.4, stay behind the front of the box, so the box reaches the
    // zone first. flyerLog is replaced on each call and follows the newest flyer.
    GameObject* flyer(int shapes) {
        GameObject* o = world.createObject("Flyer");
        o->setPosition({-6, 0, 0});
        o->addComponent<BoxCollider>();
        for (int i = 1; i < shapes; ++i) {
            GameObject* part = world.createObject("Part", o);
            part->setLocalPosition({0, 0.3f * i, 0});
            part->addComponent<SphereCollider>()->setRadius(0.4f);
        }
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({5, 0, 0});
        flyerLog = o->addComponent<ContactRecorder>();
        return o;
    }
    World world;
    GameObject* zone = nullptr;
    ContactRecorder* zoneLog = nullptr;
    ContactRecorder* flyerLog = nullptr;
};

TEST_F(Triggers, EnteredOnceAndLeftOnceAsABodyPassesThrough) {
    for (int shapes : {1, 3}) {
        SCOPED_TRACE(shapes);
        GameObject* f = flyer(shapes);
        bool insideWhenEntered = false;
        for (int i = 0; i < 150; ++i) {
            int before = zoneLog->entered;
            runSteps(world, 1);
            // The zone begins at x = -2 and the box reaches 0.5 ahead of its centre, so they touch
            // at -2.5. The limit of -2.6 allows for one step.
            if (zoneLog->entered > before) insideWhenEntered = f->position().x > -2.6f;
        }
        EXPECT_EQ(zoneLog->entered, 1);
        EXPECT_EQ(zoneLog->left, 1);
        EXPECT_EQ(flyerLog->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
        EXPECT_TRUE(insideWhenEntered);
        EXPECT_EQ(zoneLog->collisions, 0);
        // The step after the destroy lets any late event arrive before the counters go back to
        // zero for the next shape count.
        world.destroy(f);
        runSteps(world, 1);
        zoneLog->entered = zoneLog->left = 0;
        zoneLog->log.clear();
    }
}

TEST_F(Triggers, ExitComesPromptlyWhenTheBodyLeaves) {
    GameObject* f = flyer(1);
    float exitX = 0;
    for (int i = 0; i < 150 && zoneLog->left == 0; ++i) {
        runSteps(world, 1);
        exitX = f->position().x;
    }
    EXPECT_EQ(zoneLog->left, 1);
    // The tolerance is three steps of 0.1 m.
    EXPECT_NEAR(exitX, 2.5f, 0.3f);  // the zone ends at 2, the box is 1 m wide
}

struct EndCase {
    const char* name;
    bool destroyCollider;  // otherwise disable it
    bool zoneSide;         // the zone's collider goes; otherwise the body's
};

// Starts from a settled overlap and takes away one of the two colliders. A destroy removes the
// component, not its object, so the recorder beside it is still there to count the exit. Each case
// has its own world, apart from the fixture's zone at the same spot.
TEST_F(Triggers, DisabledOrDestroyedColliderEndsItsOverlapWithAnExit) {
    const std::vector<EndCase> cases = {
        {"body collider disabled", false, false},
        {"body collider destroyed", true, false},
        {"zone disabled", false, true},
        {"zone destroyed", true, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* z = w.createObject("Zone");
        auto* zoneBox = z->addComponent<BoxCollider>();
        zoneBox->isTrigger = true;
        zoneBox->setSize({4, 4, 4});
        auto* zl = z->addComponent<ContactRecorder>();
        GameObject* body = makeBox(w, "Body", {0, 0, 0}, {1, 1, 1}, 1);
        body->getComponent<Rigidbody>()->useGravity = false;
        auto* bl = body->addComponent<ContactRecorder>();
        runSteps(w, 3);
        ASSERT_EQ(zl->entered, 1);
        Collider* goes =
            c.zoneSide ? static_cast<Collider*>(zoneBox) : body->getComponent<BoxCollider>();
        if (c.destroyCollider) {
            w.destroy(goes);
        } else {
            goes->setEnabled(false);
        }
        runSteps(w, 3);
        // Both sides hear it, the side whose collider went included.
        EXPECT_EQ(zl->left, 1);
        EXPECT_EQ(bl->left, 1);
        // Still one: the overlap must not be entered again while it is ending.
        EXPECT_EQ(zl->entered, 1);
    }
}

// The cube's underside starts at 2.5 and the table's top is at 1.1. After that 1.4 m drop it lands
// at about 5.2 m/s, above the limit of 4 below. A single collision is expected although the cube
// then stays on the table: lasting contact is not a new start.
TEST(Collisions, StartCarriesTheOtherObjectAndAPointOnTheTouchedFace) {
    World world;
    GameObject* table = makeBox(world, "Table", {0, 1, 0}, {4, 0.2f, 4}, 0);  // top at 1.1
    GameObject* cube = makeBox(world, "Cube", {0.7f, 3, -0.4f}, {1, 1, 1}, 5);
    auto* cubeLog = cube->addComponent<ContactRecorder>();
    auto* tableLog = table->addComponent<ContactRecorder>();
    runSteps(world, 100);
    ASSERT_EQ(cubeLog->collisions, 1);
    const Collision& c = cubeLog->lastCollision;
    EXPECT_EQ(c.gameObject, table);
    EXPECT_EQ(c.collider, table->getComponent<BoxCollider>());
    // The table was made with mass 0 and has no body.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 1.1f, 0.03f);
        EXPECT_NEAR(p.point.x, 0.7f, 0.55f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the table up to the cube
    }
    // Positive as the cube sees it: the resting table comes up towards the falling cube.
    EXPECT_GT(c.relativeVelocity.y, 4);  // it fell about 1.4 m
    ASSERT_EQ(tableLog->collisions, 1);
    EXPECT_EQ(tableLog->lastCollision.gameObject, cube);
    EXPECT_EQ(tableLog->lastCollision.rigidbody, cube->getComponent<Rigidbody>());
    ASSERT_FALSE(tableLog->lastCollision.contacts.empty());
    // The normal points to the listener, so the table gets the opposite of what the cube got.
    EXPECT_NEAR(tableLog->lastCollision.contacts.front().normal.y, -1, 1e-3f);
    EXPECT_EQ(cubeLog->entered, 0);
}

// The root has the body but no collider, and the part has the collider but no body. A hit on the
// part must reach handlers on both objects, once each.
TEST(Collisions, HandlerOnAChildColliderAndOnTheBodyBothHear) {
    World world;
    makeGround(world);
    GameObject* root = world.createObject("Root");
    root->setPosition({0, 2, 0});
    GameObject* part = world.createObject("Part", root);
    part->addComponent<BoxCollider>();
    root->addComponent<Rigidbody>();
    auto* rootLog = root->addComponent<ContactRecorder>();
    auto* partLog = part->addComponent<ContactRecorder>();
    runSteps(world, 100);
    EXPECT_EQ(partLog->collisions, 1);
    ASSERT_EQ(rootLog->collisions, 1);
    ASSERT_NE(rootLog->lastCollision.gameObject, nullptr);
    EXPECT_EQ(rootLog->lastCollision.gameObject->name, "Ground");
}

}  // namespace
}  // namespace bd::test
