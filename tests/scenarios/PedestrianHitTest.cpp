// The bus running into people in the real city, with the real bus and the real pedestrian
// template: a person run down at the crash speed falls over and the level is lost with "You
// hit a pedestrian"; a bus creeping into a person below that speed is only held up by them.
// A walking figure counts as a person as much as one standing about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/SimpleAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneProblem.h"
#include "platform/scene/TemplateLibrary.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr float kAhead = 16;  // metres from the bus's middle to the person

// A person from the pedestrian template standing on the ground `kAhead` metres in front of
// the bus, a little off its middle line. `walker`: one of the walking figures instead, which
// carry SimpleAI and not the standing people's behaviour.
GameObject* personAhead(World& w, bool walker) {
    WheelDrive* bus = levelBus();
    if (!bus) return nullptr;
    Template t;
    SceneProblems problems;
    if (!TemplateLibrary::instance().find("people/Pedestrian", t, problems)) return nullptr;
    const GameObject& b = bus->gameObject();
    Vec3 at = b.position() + b.forward() * kAhead + b.right() * 0.6f;
    RaycastHit ground;
    if (Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), ground, 20)) at.y = ground.point.y;
    GameObject* person = w.instantiate(t, at, b.rotation());
    if (person && walker) {
        w.destroy(person->getComponent<AIPeople>());
        person->addComponent<SimpleAI>();
    }
    return person;
}

// The gas through the input record, as the pedal would give it, straight ahead.
void pedals(float gas, float brake) {
    if (!InputManager::ins) return;
    InputManager::ins->gasInputMobile = gas;
    InputManager::ins->brakeInputMobile = brake;
    InputManager::ins->steeringInputMobile = 0;
}

// A run in which the bus drives at the person ahead; `creep` keeps it at walking pace.
RunOptions runAtPerson(bool walker, bool creep) {
    RunOptions o;
    o.maxSeconds = creep ? 30 : 15;
    o.stopWhenEnded = false;
    auto person = std::make_shared<Ref<GameObject>>();
    o.onRunning = [person, walker](World& w) { *person = personAhead(w, walker); };
    o.everyFrame = [person, creep](World&, Notes& n) {
        GameObject* p = person->get();
        WheelDrive* bus = levelBus();
        n["made"] = p != nullptr;
        if (!p || !bus || !GameManager::ins) return;
        // Creeping: gas in short touches, coasting above 2 km/h.
        pedals(!creep || bus->currentSpeed < 2 ? 1.0f : 0.0f, 0);
        // The top speed once the bus has settled on its wheels after its first second.
        n["frames"] += 1;
        if (n["frames"] > 60) n["top speed"] = std::max(n["top speed"], double(bus->currentSpeed));
        n["failReason"] = GameManager::ins->failReason;
        n["dead"] = p->getComponent<Animator>()->GetBool("isDead");
        n["upright"] = p->find("Body")->up().y;
        Vec3 gap = p->position() - bus->gameObject().position();
        gap.y = 0;
        n["gap"] = std::sqrt(gap.x * gap.x + gap.z * gap.z);
        n["walker"] = p->getComponent<SimpleAI>() != nullptr && !p->getComponent<AIPeople>();
    };
    return o;
}

TEST(PedestrianHit, APersonRunDownAtSpeedFallsAndTheLevelIsLost) {
    std::vector<RunResult> runs = runLevels({runAtPerson(false, false), runAtPerson(true, false)});
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunResult& r = runs[i];
        SCOPED_TRACE(i == 0 ? "a person standing about" : "a walker");
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_EQ(r.notes.at("made"), 1) << "the person could not be placed";
        EXPECT_EQ(r.notes.at("walker"), i == 1 ? 1 : 0);
        EXPECT_EQ(r.notes.at("dead"), 1) << r.report.dump();
        EXPECT_LT(r.notes.at("upright"), 0.05) << "lying on the ground";
        EXPECT_EQ(r.notes.at("failReason"), 5);
        EXPECT_EQ(r.report["state"], "LevelFailed");
        EXPECT_EQ(r.failText, "You hit a pedestrian");
        EXPECT_EQ(r.report["crashes"], 0);
    }
}

TEST(PedestrianHit, ABusCreepingIntoAPersonIsOnlyHeldUp) {
    RunResult r = runLevel(runAtPerson(false, true));
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.notes.at("made"), 1) << "the person could not be placed";
    EXPECT_LT(r.notes.at("top speed"), 7);
    // The bus came up against the person (its front is some 6 m ahead of its middle) ...
    EXPECT_LT(r.notes.at("gap"), 7.5) << r.report.dump();
    // ... who still stands, and the level goes on.
    EXPECT_EQ(r.notes.at("dead"), 0);
    EXPECT_GT(r.notes.at("upright"), 0.99);
    EXPECT_EQ(r.report["state"], "Running");
    EXPECT_EQ(r.notes.at("failReason"), 0);
}

}  // namespace
}  // namespace bd::scenario
