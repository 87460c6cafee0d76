// The crowd scene as the program starts it with --scene CityCrowd: the first city with its
// level running, and 200 figures of the real pedestrian template walking round the pavements.
#include <gtest/gtest.h>

#include <cstring>

#include "level/GameManager.h"
#include "objectives/HumanFigure.h"
#include "objectives/WalkingCrowd.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "support/GameTestProcess.h"

namespace bd::test {
namespace {

// The four points form a 10 by 5 m rectangle, and the side from the last point back to the first
// counts too, which gives 10 + 5 + 10 + 5 = 30 m. Distances wrap at that length in both
// directions: 27 m is 2 m down the closing side, at z = 3, while -61 m is two whole laps and one
// metre back, the same place as -1 or 29.
TEST(WalkRoute, PointsRoundTheLoopEitherWay) {
    WalkRoute r;
    r.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}};
    EXPECT_FLOAT_EQ(r.length(), 30);
    const struct {
        float along;
        Vec3 want;
    } cases[] = {{0, {0, 0, 0}},  {4, {4, 0, 0}},  {12, {10, 0, 2}}, {27, {0, 0, 3}},
                 {30, {0, 0, 0}}, {31, {1, 0, 0}}, {-1, {0, 0, 1}},  {-61, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.along);
        const Vec3 p = r.at(c.along);
        EXPECT_NEAR(p.x, c.want.x, 1e-4f);
        EXPECT_NEAR(p.z, c.want.z, 1e-4f);
    }
}

class CrowdScene : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGameTestProcess("objectives");
        openSceneServices(world);
        // The level index and the seed have to be in place before the scene loads, since the level
        // and its crowd start from them.
        SaveStore::instance().setInt("CurrentLevelIndex", 1);
        Random::setSeed(1);  // the same crowd on every run
        SceneManager& scenes = world.service<SceneManager>();
        ASSERT_TRUE(scenes.loadNow("CityCrowd"))
            << (scenes.problems().empty() ? "" : scenes.problems().front().text());
        // The level gets up to 60 frames, one second, to reach Running. The pointer is tested
        // first because it may still be null while the scene starts.
        for (int i = 0;
             i < 60 && !(GameManager::ins && GameManager::ins->gameState == GameState::Running);
             ++i) {
            frame();
        }
        ASSERT_NE(GameManager::ins, nullptr);
        ASSERT_EQ(GameManager::ins->gameState, GameState::Running) << "level 1 plays as usual";
        GameObject* o = world.find("Crowd");
        ASSERT_NE(o, nullptr);
        crowd = o->getComponent<WalkingCrowd>();
        ASSERT_NE(crowd, nullptr);
    }
    // The static pointer is cleared after the world, or the wait in the next SetUp could look at a
    // manager that is gone.
    void TearDown() override {
        world.clear();
        GameManager::ins = nullptr;
    }
    void frame() { world.runFrame(1.0 / 60); }
    std::vector<GameObject*> figures() const {
        std::vector<GameObject*> out;
        for (GameObject* c : crowd->gameObject().children()) out.push_back(c);
        return out;
    }

    World world;
    WalkingCrowd* crowd = nullptr;
};

TEST_F(CrowdScene, TwoHundredFiguresWalkRoundThePavements) {
    ASSERT_EQ(crowd->walkers(), 200);
    const std::vector<GameObject*> people = figures();
    ASSERT_EQ(people.size(), 200u);
    std::vector<Vec3> before;
    for (GameObject* p : people) before.push_back(p->position());
    // The 120th frame is run on its own below, so that the last step gives each figure's present
    // direction, apart from the two-second distance.
    for (int i = 0; i < 119; ++i) frame();  // two seconds
    std::vector<Vec3> last;
    for (GameObject* p : people) last.push_back(p->position());
    frame();
    for (std::size_t i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 now = people[i]->position();
        const float moved = glm::length(now - before[i]);
        // 1.1 to 1.6 m/s for two seconds; a corner on the way shortens the straight line.
        EXPECT_GT(moved, 1.4f);
        // The fastest figure covers 1.6 x 2 = 3.2 m. The slowest covers 2.2 m, and a right-angled
        // corner halfway leaves about 1.56 m in a straight line, still above the lower limit.
        EXPECT_LT(moved, 3.3f);
        EXPECT_NEAR(now.y, 0.15f, 1e-3f) << "on the pavement";
        HumanFigure* f = people[i]->getComponent<HumanFigure>();
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->pose(), "walking");
        // Facing the way it walked this last frame (a corner turns it early by a little).
        EXPECT_GT(glm::dot(glm::normalize(now - last[i]), people[i]->forward()), 0.6f);
    }

    // Every view draws the figures' shared limbs instanced.
    RenderWorld& render = world.service<RenderWorld>();
    render.drawFrame(1280, 720);
    EXPECT_GT(render.stats().instances, 200);
    // With 200 figures this allows fewer than two draws per figure.
    EXPECT_LT(render.stats().drawCalls, 400) << "not a draw per limb";
}

TEST_F(CrowdScene, APausedWorldHoldsTheWalkersWhereTheyAre) {
    const std::vector<GameObject*> people = figures();
    ASSERT_FALSE(people.empty());
    // Frames go on running while paused, so the walkers themselves have to heed the pause. The
    // comparison is exact: even a slight drift fails.
    Physics::setPaused(true);
    const Vec3 at = people[0]->position();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(people[0]->position(), at);
    Physics::setPaused(false);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NE(people[0]->position(), at);
}

}  // namespace
}  // namespace bd::test
