// The walkers of the real first city with its real bus: they give way to each other, step out
// of the way of a bus that comes at them slowly, and appear only where the camera does not
// look; a scene with a bad walker entry is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ObjectiveFixture.h"
#include "hud/CityFixture.h"
#include "objectives/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/walkers/BusWatch.h"
#include "platform/walkers/WalkerSystem.h"

namespace bd::test {
namespace {

class Walkers : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        loadCity();
        if (HasFatalFailure()) return;
        system = WalkerSystem::find(world);
        ASSERT_NE(system, nullptr) << "the city has its walkers";
        run(2);  // the crowd is out
    }

    // A walker figure of the city's own, standing at `at` facing `facing`, walking at `speed`.
    Walker* place(const Vec3& at, const Vec3& facing, float speed) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("people/Walker", t, problems));
        GameObject* o = world.instantiate(t, at, identityQuat());
        o->lookAt(at + facing);
        Walker* w = o->getComponent<Walker>();
        w->speed = speed;
        return w;
    }

    float nearestPair() const {
        float nearest = 1e9f;
        const std::vector<Walker*> all = system->walkers();
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (!all[i]->gameObject().activeInHierarchy() ||
                    !all[j]->gameObject().activeInHierarchy())
                    continue;
                Vec3 d = all[i]->gameObject().position() - all[j]->gameObject().position();
                d.y = 0;
                nearest = std::min(nearest, magnitude(d));
            }
        return nearest;
    }

    WalkerSystem* system = nullptr;
};

// Two walkers meeting head-on on the pavement pass each other, each keeping right; a quick
// one catching up a slow one follows it. Nobody ever comes nearer another than their room.
TEST_F(Walkers, WalkersGiveWayToEachOther) {
    const struct {
        const char* what;
        float bx, bFacing, bSpeed;  // the second walker, 6 m on along the south block's north side
        bool passes;                // the first ends up beyond the second
    } cases[] = {{"head-on", 36, -1, 1.3f, true}, {"catching up", 33, 1, 0.7f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Walker* a = place({30, 0.15f, -9}, {1, 0, 0}, 1.6f);
        Walker* b = place({c.bx, 0.15f, -9}, {c.bFacing, 0, 0}, c.bSpeed);
        run(1.2);  // both on their way
        ASSERT_NE(a->doing(), Walker::Doing::SteppingBack);
        float nearest = 1e9f;
        for (int i = 0; i < 60 * 6; ++i) {
            frame();
            nearest = std::min(nearest, nearestPair());
        }
        EXPECT_GE(nearest, WalkerSystem::kGap - 0.01f);
        const float ax = a->gameObject().position().x, bx = b->gameObject().position().x;
        if (c.passes) {
            EXPECT_GT(ax, c.bx) << "the first walked on past where the second started";
            EXPECT_LT(bx, 30) << "and the second past where the first started";
        } else {
            EXPECT_LT(ax, bx) << "the quick one stays behind the slow one";
            EXPECT_GT(ax, 35) << "and keeps walking behind it";
        }
        world.destroy(&a->gameObject());
        world.destroy(&b->gameObject());
        frame();
    }
}

// The bus driven slowly along the pavement at a walker standing there: the walker steps aside
// and the bus never touches it, and it goes back to its path once the bus is by.
TEST_F(Walkers, AWalkerStepsBackFromASlowBus) {
    const Vec3 spot{-18, 0.15f, -9};  // on the south-west block, away from stops and trees
    Walker* w = place(spot, {1, 0, 0}, 0.01f);
    run(1.2);
    ASSERT_LT(distance(w->gameObject().position(), spot), 1.0f);
    GameObject& b = bus->gameObject();
    b.setPosition({spot.x - 16, 0.6f, spot.z});
    b.setRotation(euler({0, 90, 0}));  // facing +x, along the walker's path
    Rigidbody* body = b.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    BusWatch watch;
    float nearest = 1e9f;
    bool steppedBack = false;
    const float startX = b.position().x;
    for (int i = 0; i < 60 * 40 && b.position().x < spot.x + 12; ++i) {
        body->setVelocity(b.forward() * 1.5f);  // about 8 km/h on the dashboard
        frame();
        watch.update(world);
        nearest = std::min(nearest, watch.distanceAt(w->gameObject().position(), 0));
        steppedBack |= w->doing() == Walker::Doing::SteppingBack;
    }
    EXPECT_GT(b.position().x - startX, 24) << "the bus went by";
    EXPECT_TRUE(steppedBack);
    EXPECT_GT(nearest, 0.3f) << "the walker's body never met the bus";
    body->setVelocity({0, 0, 0});
    b.setPosition({spot.x + 40, 0.6f, spot.z});
    run(3);
    Vec3 d = w->gameObject().position() - spot;
    d.y = 0;
    EXPECT_LT(magnitude(d), 1.0f) << "back on its path: " << w->gameObject().position().x << ", "
                                  << w->gameObject().position().z << " doing " << int(w->doing());
}

// A bus too fast for a walker to get out of the way runs it down: it falls where it was hit
// and is walked no more, and the level is lost.
TEST_F(Walkers, AWalkerRunDownLiesWhereItFell) {
    const Vec3 spot{-18, 0.15f, -9};
    Walker* w = place(spot, {1, 0, 0}, 0.01f);
    run(1.2);
    GameObject& b = bus->gameObject();
    b.setPosition({spot.x - 20, 0.6f, spot.z});
    b.setRotation(euler({0, 90, 0}));
    Rigidbody* body = b.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    Animator* a = w->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 60 * 5 && !a->GetBool("isDead"); ++i) {
        body->setVelocity(b.forward() * 8.0f);  // some 43 km/h on the dashboard
        frame();
    }
    ASSERT_TRUE(a->GetBool("isDead")) << "the bus ran the walker down";
    body->setVelocity({0, 0, 0});
    run(0.2);
    EXPECT_FALSE(w->isActiveAndEnabled()) << "it is walked no more";
    const Vec3 fell = w->gameObject().position();
    run(3);
    EXPECT_LT(distance(w->gameObject().position(), fell), 0.01f) << "it lies where it fell";
    EXPECT_EQ(level->failReason, 5);
}

// More walkers are asked for while the bus looks down a busy street: every one appears
// where the camera does not show it.
TEST_F(Walkers, NewWalkersAppearOutOfSight) {
    system->crowd.count = 80;
    int checked = 0;
    std::set<const Walker*> seen;
    for (Walker* w : system->walkers())
        if (w->gameObject().activeInHierarchy()) seen.insert(w);
    for (int i = 0; i < 60 * 3; ++i) {
        frame();
        for (Walker* w : system->walkers()) {
            if (!w->gameObject().activeInHierarchy() || seen.count(w)) continue;
            seen.insert(w);
            ++checked;
            Camera* cam = Camera::main();
            for (float up : {0.0f, 1.8f}) {
                const Vec3 s = cam->worldToScreenPoint(w->gameObject().position() + Vec3{0, up, 0},
                                                       Screen::width(), Screen::height());
                const bool onScreen = s.z > 0 && s.z < cam->farClipPlane && s.x >= 0 &&
                                      s.x <= Screen::width() && s.y >= 0 && s.y <= Screen::height();
                EXPECT_FALSE(onScreen) << "a walker appeared in view at " << s.x << ", " << s.y;
            }
        }
    }
    EXPECT_EQ(checked, 50) << "the fifty new walkers came out";
}

// A scene with a walker count or pace out of range, or a pavement side that is none, is
// refused with the file, the place and the reason.
TEST(WalkerSceneData, ABadWalkerEntryIsRefused) {
    openTestStore();
    const struct {
        const char* scene;
        const char* problem;
    } cases[] = {
        {R"({"objects": [{"name": "Walkers", "components": [
            {"type": "WalkerSystem", "crowd": {"count": -3}}]}]})",
         "crowd.count: a walker count is a whole number from 0 to 200, found -3"},
        {R"({"objects": [{"name": "Walkers", "components": [
            {"type": "WalkerSystem", "crowd": {"count": 20, "minSpeed": 2, "maxSpeed": 1.2}}]}]})",
         "the crowd's minSpeed is above its maxSpeed"},
        {R"({"objects": [{"name": "Walkers", "components": [
            {"type": "WalkerSystem", "crowd": {"count": 20, "pace": 2}}]}]})",
         "crowd.pace: unknown field \"pace\""},
        {R"({"objects": [{"name": "Kerb", "components": [
            {"type": "Pavement", "walkSides": ["+x", "north"]}]}]})",
         "walkSides[1]: expected a side of the pavement, \"+x\", \"-x\", \"+z\" or \"-z\", "
         "found \"north\""},
    };
    for (const auto& c : cases) {
        SceneProblems problems;
        World scratch;
        scratch.setInert(true);
        ObjectBuilder builder(scratch, "Walkers.json", problems);
        scratch.beginBuild();
        builder.buildScene(nlohmann::json::parse(c.scene));
        builder.resolveReferences();
        scratch.endBuild();
        ASSERT_EQ(problems.size(), 1u) << c.problem;
        const std::string text = problems.front().text();
        EXPECT_NE(text.find("Walkers.json"), std::string::npos) << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        scratch.clear();
    }
}

}  // namespace
}  // namespace bd::test
