#pragma once
// A level world for objective tests: a level controller that is not started (its operations
// are real, its level start does not run), a bus that is placed and given a speed by hand,
// and a sound manager whose clips can be read back from the silent mixer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/PeopleTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/UiTypes.h"
#include "sound/SoundManager.h"
#include "support/GameTestProcess.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {

inline void openTestStore() {
    prepareGameTestProcess("objectives");
}

class ObjectiveFixture : public ::testing::Test {
protected:
    ObjectiveFixture() {
        openTestStore();
        SaveStore::instance().setInt("SpeedDisplay", 1);
        Random::setSeed(7);
        world.service<AudioSystem>();

        GameObject* level = world.createObject("Level");
        gm = level->addComponent<GameManager>();
        gm->setEnabled(false);  // its operations only; no level start
        gm->gameState = GameState::Running;
        gm->currentLevelIndex = 1;

        GameObject* sounds = world.createObject("Sounds");
        sounds->addComponent<AudioSource>()->playOnAwake = false;
        sound = sounds->addComponent<SoundManager>();
        sound->initAudioSource();
        sound->crashSound = ClipLibrary::shared().get("crash");
        sound->crashSoundSmall = ClipLibrary::shared().get("knock");
        sound->hintSound = ClipLibrary::shared().get("hint");
        sound->doorOpenCloseSound = ClipLibrary::shared().get("door");

        GameObject* busObject = world.createObject("Bus");
        busObject->tag = "Bus";
        bus = busObject->addComponent<WheelDrive>();
        bus->setEnabled(false);  // its speed and place are set by the test
        gm->bus = bus;
    }
    ~ObjectiveFixture() override {
        world.clear();
        GameManager::ins = nullptr;
        SoundManager::ins = nullptr;
    }

    // Gives the bus two wheels, 2.2 m apart, 3 m ahead of its origin: 0 left, 1 right.
    void addWheels() {
        for (float x : {-1.1f, 1.1f}) {
            GameObject* w =
                world.createObject(x < 0 ? "WheelLeft" : "WheelRight", &bus->gameObject());
            w->setLocalPosition({x, 0, 3});
            bus->m_Wheels.push_back(w->addComponent<WheelCollider>());
        }
    }

    int played(const char* clip) {
        int n = 0;
        for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips())
            n += c.clip == clip;
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(world.time().fixedDeltaTime);
    }
    // Runs frames until the game clock has advanced by `s` seconds.
    void runFor(double s) {
        const double end = world.time().time + s - 1e-9;
        while (world.time().time < end) world.runFrame(world.time().fixedDeltaTime);
    }

    World world;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    WheelDrive* bus = nullptr;
};

}  // namespace bd::test
