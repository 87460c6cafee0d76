#pragma once
// A small level for the bus and camera tests: a flat ground, the level controller in the
// Running state (held on an inactive object so it builds no level of its own), the sound
// manager, the shared driver input with its pedals, and a bus built from its real template.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "sound/SoundManager.h"
#include "support/GameTestProcess.h"
#include "vehicle/BrakePedal.h"
#include "vehicle/GasPedal.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {

// Opens the process's save store in a fresh directory and points the data folder at the
// game's own data, once per test program; registers the scene types.
inline void prepareProcess() {
    prepareGameTestProcess("vehicle");
}

class BusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prepareProcess();
        SaveStore::instance().setInt("SpeedDisplay", speedDisplay);
        SaveStore::instance().setInt("SteeringControlType", 2);
        SaveStore::instance().setFloat("SteeringSensitivity", 1);

        GameObject* ground = world.createObject("Ground");
        ground->addComponent<MeshCollider>()->setPlane({2000, 2000}, 50);

        // The level controller, never woken: the tests set its state themselves.
        GameObject* holder = world.createObject("Level");
        holder->setActive(false);
        gm = holder->addComponent<GameManager>();
        GameManager::ins = gm;
        gm->gameState = GameState::Running;
        gm->activeCamIndex = 1;

        GameObject* sound = world.createObject("SoundManager");
        sound->addComponent<AudioSource>()->playOnAwake = false;
        sounds = sound->addComponent<SoundManager>();
        ClipLibrary& clips = ClipLibrary::shared();
        sounds->reverseGearSound = clips.find("reverse_beep");
        sounds->torqueBoostSound = clips.find("boost");
        sounds->suspensionLiftSound = clips.find("suspension");
        sounds->suspensionLiftCompletedSound = clips.find("knock");
        sounds->antiSlipSound = clips.find("anti_slip");
        sounds->forwardGearShiftSound = clips.find("gear_shift");
        sounds->reverseGearShiftSound = clips.find("click");

        GameObject* controls = world.createObject("Controls");
        input = controls->addComponent<InputManager>();
        gas = controls->addComponent<GasPedal>();
        brake = controls->addComponent<BrakePedal>();

        keys = new QueuedInput;
        world.service<Input>().addSource(std::unique_ptr<InputSource>(keys));
        step();  // every start has run
    }

    void TearDown() override {
        if (GameManager::ins == gm) GameManager::ins = nullptr;
    }

    // Builds bus `index` from its template at the origin and lets it settle on its springs.
    WheelDrive* placeBus(int index = 0, float settleSeconds = 1.5f) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(
            TemplateLibrary::instance().find("buses/Bus" + std::to_string(index), t, problems));
        GameObject* obj = world.instantiate(t, Vec3{0, 0, 0}, identityQuat());
        EXPECT_NE(obj, nullptr);
        if (!obj) return nullptr;
        bus = obj->getComponent<WheelDrive>();
        body = obj->getComponent<Rigidbody>();
        gm->bus = bus;
        run(settleSeconds);
        return bus;
    }

    void run(float seconds) {
        int steps = int(std::lround(seconds / 0.02f));
        for (int i = 0; i < steps; ++i) world.runFrame(0.02);
    }
    void step() { world.runFrame(0.02); }

    void key(const char* name, bool down) { keys->key(name, down); }

    float forwardSpeed() const { return body->inverseTransformDirection(body->velocity()).z; }
    float yawDegrees() const {
        Vec3 f = bus->gameObject().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }
    // Full left lock at a creep of about 10 on the display: the diameter, kerb to kerb, of the
    // circle the outer front wheel draws once the bus has turned in; 0 when it never goes round.
    float fullLockTurningDiameter() {
        input->controlType = 1;
        input->OnLeftButtonDown();  // full lock after a second
        gas->setEnabled(false);
        WheelCollider* outerFront = bus->getWheels().at(1);  // front right, outside a left turn
        std::vector<Vec2> path;
        float heading = 0, lastYaw = yawDegrees();
        for (int i = 0; i < 6000 && heading < 400; ++i) {
            input->gasInputMobile = shownSpeed() < 10 ? 1.0f : 0.0f;
            step();
            float yaw = yawDegrees();
            heading += std::fabs(std::remainder(yaw - lastYaw, 360.0f));
            lastYaw = yaw;
            if (heading > 40) {
                Vec3 p = outerFront->gameObject().position();
                path.push_back({p.x, p.z});
            }
        }
        if (heading < 400) return 0;
        Vec2 centre{0, 0};
        for (Vec2 p : path) centre += p;
        centre /= float(path.size());
        float radius = 0;
        for (Vec2 p : path) radius += glm::length(p - centre);
        return 2 * radius / float(path.size());
    }
    // The speed as the player sees it.
    float shownSpeed() const { return bus->currentSpeed; }
    // Sets the bus's velocity along its own forward axis so that it shows `shown`.
    void setShownSpeed(float shown, float sign = 1) {
        float unit = bus->speedDisplay == bus->mph ? 2.237f : 3.6f;
        body->setVelocity(body->rotation() * Vec3{0, 0, sign * shown / (unit * 1.5f)});
    }

    std::vector<std::string> startedClips() {
        std::vector<std::string> out;
        for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips()) {
            out.push_back(c.clip);
        }
        return out;
    }
    int countClip(const std::string& name) {
        int n = 0;
        for (const std::string& c : startedClips()) n += c == name;
        return n;
    }

    WheelCollider* rearWheel() const { return bus->getWheels().at(2); }
    WheelCollider* frontWheel() const { return bus->getWheels().at(0); }

    int speedDisplay = 1;
    World world;
    GameManager* gm = nullptr;
    SoundManager* sounds = nullptr;
    InputManager* input = nullptr;
    GasPedal* gas = nullptr;
    BrakePedal* brake = nullptr;
    QueuedInput* keys = nullptr;
    WheelDrive* bus = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace bd::test
