// The bus running into cars of the traffic in the real city, with the real car templates: a
// car hit at speed is a crash and stops where it is; a police car brings the police scene (the
// officer by the car, the view from beside it, the radio) and the level ends with a ticket,
// the fine taken from the balance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/GameManager.h"
#include "objectives/AICarSoundFx.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneProblem.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficCar.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr float kAhead = 16;  // metres from the bus's middle to the car

// A car of the traffic made from its template, standing across the road `kAhead` metres in
// front of the bus, on the ground.
GameObject* carAhead(World& w, const std::string& name) {
    WheelDrive* bus = levelBus();
    if (!bus) return nullptr;
    Template t;
    SceneProblems problems;
    if (!TemplateLibrary::instance().find(name, t, problems)) return nullptr;
    const GameObject& b = bus->gameObject();
    Vec3 at = b.position() + b.forward() * kAhead;
    RaycastHit ground;
    if (Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), ground, 20)) at.y = ground.point.y;
    return w.instantiate(t, at, b.rotation() * euler({0, 90, 0}));
}

// Full gas straight ahead through the input record, as the pedal would give it.
void holdGas() {
    if (InputManager::ins) {
        InputManager::ins->gasInputMobile = 1;
        InputManager::ins->steeringInputMobile = 0;
    }
}

TEST(TrafficHit, ACarHitAtSpeedIsACrashAndStopsWhereItIs) {
    RunOptions o;
    o.maxSeconds = 12;
    o.stopWhenEnded = false;
    auto car = std::make_shared<Ref<GameObject>>();
    o.onRunning = [car](World& w) { *car = carAhead(w, "traffic/Saloon"); };
    o.everyFrame = [car](World&, Notes& n) {
        holdGas();
        GameObject* c = car->get();
        n["made"] = c != nullptr;
        if (!c || !GameManager::ins) return;
        n["crashes"] = GameManager::ins->crashCount;
        n["hit"] = c->getComponent<TrafficCar>()->wasHit();
        n["speed"] = c->getComponent<TrafficCar>()->currentSpeed();
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.notes["made"], 1) << "the saloon could not be placed";
    EXPECT_EQ(r.notes["crashes"], 1) << r.report.dump();
    EXPECT_EQ(r.notes["hit"], 1);
    EXPECT_EQ(r.notes["speed"], 0);
    EXPECT_EQ(r.report["state"], "Running");
}

TEST(TrafficHit, APoliceCarEndsTheLevelWithATicketAndTheFine) {
    RunOptions o;
    o.maxSeconds = 30;
    o.beforeStart = [] {
        SaveStore::instance().setInt("TotalCoins", 250);
        SaveStore::instance().save();
    };
    o.readKeys = {"TotalCoins"};
    auto car = std::make_shared<Ref<GameObject>>();
    auto hitAt = std::make_shared<double>(-1);
    o.onRunning = [car](World& w) { *car = carAhead(w, "traffic/PoliceCar"); };
    o.everyFrame = [car, hitAt](World& w, Notes& n) {
        GameManager* gm = GameManager::ins;
        GameObject* c = car->get();
        n["made"] = c != nullptr;
        if (!gm || !c) return;
        if (gm->gameState == GameState::Running) holdGas();
        if (gm->gameState == GameState::StartPoliceCrashAnimation && *hitAt < 0) {
            *hitAt = w.time().time;
            n["crashes at the hit"] = gm->crashCount;
        }
        if (gm->gameState == GameState::PoliceCrashAnimation && !n.count("scene at"))
            n["scene at"] = w.time().time - *hitAt;
        if (gm->gameState == GameState::PoliceCrashAnimation) {
            GameObject* officer = w.find("PoliceOfficer");
            n["officer by the car"] =
                officer ? glm::distance(officer->position(), c->find("DriverSpawn")->position())
                        : 99;
            Camera* cam = Camera::main();
            n["camera at PlayerSpawn"] = cam ? glm::distance(cam->gameObject().position(),
                                                             c->find("PlayerSpawn")->position())
                                             : 99;
        }
        if (gm->gameState == GameState::LevelFailed && !n.count("failed at"))
            n["failed at"] = w.time().time - *hitAt;
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.notes["made"], 1) << "the police car could not be placed";
    ASSERT_EQ(r.report["state"], "LevelFailed") << r.report.dump();
    EXPECT_EQ(r.report["failReason"], 3);
    EXPECT_EQ(r.failText, "Ticket:");
    EXPECT_EQ(r.stored["TotalCoins"], 150) << "the fine of 100 is taken";
    EXPECT_EQ(r.notes["crashes at the hit"], 0) << "the police car is no crash";
    EXPECT_NEAR(r.notes["scene at"], 3, 0.1);
    EXPECT_NEAR(r.notes["failed at"], 8, 0.1);
    EXPECT_LT(r.notes["officer by the car"], 0.01);
    EXPECT_LT(r.notes["camera at PlayerSpawn"], 0.01);
}

// The city's own traffic, as the pools place it: ordinary cars that pass close by the bus on
// its round of the stops hoot and blink their brake lamps at it.
TEST(TrafficHit, CarsPassingCloseByHootAndBlinkAtTheBus) {
    RunOptions o;
    o.autopilot = "stops";
    o.maxSeconds = 90;
    o.everyFrame = [](World& w, Notes& n) {
        int horns = 0;
        for (const StartedClip& c : w.service<AudioSystem>().mixer().startedClips())
            horns += c.clip == "car_horn" || c.clip == "truck_horn";
        n["horns"] = horns;
        for (AICarSoundFx* fx : w.findObjectsOfType<AICarSoundFx>()) {
            if (!fx->isEmissionAnimation() || !fx->brakeMaterial) continue;
            n["blinking"] = 1;
            if (fx->brakeMaterial.get() != fx->getComponent<TrafficCar>()->lamp("BrakeLights"))
                n["blinks another car's lamps"] = 1;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_GE(r.notes["horns"], 1) << r.report.dump();
    EXPECT_EQ(r.notes["blinking"], 1);
    EXPECT_EQ(r.notes.count("blinks another car's lamps"), 0u);
}

}  // namespace
}  // namespace bd::scenario
