#pragma once
// The first city as the program plays it: the real level scene with a chosen bus template,
// the dashboard panel that template carries and the real level canvas, run headless until the
// level is running. For faults that live in how the scene, the bus and its panel are wired.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "level/LevelLaunch.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GameTestProcess.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {

class CityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGameTestProcess("hud");
        keys = openSceneServices(world);
    }
    // The process's save store is shared by every test of the program: the choices a test
    // stored go back to a fresh player's.
    void TearDown() override {
        world.clear();
        SaveStore& store = SaveStore::instance();
        store.setInt("SpeedDisplay", 1);
        store.setInt("SelectedVehicle", 0);
        store.setInt("CurrentLevelIndex", 1);
        store.save();
    }

    // Loads the city for level `levelIndex` (1: the first city) with bus `busIndex` and the
    // stored speed unit (1 km/h, 2 mph); `untilRunning` runs it on until the level plays.
    void loadCity(int busIndex = 0, int speedDisplay = 1, bool untilRunning = true,
                  int levelIndex = 1) {
        SaveStore& store = SaveStore::instance();
        store.setInt("SpeedDisplay", speedDisplay);
        store.setInt("VehiclePurchased_" + std::to_string(busIndex), 1);
        store.save();
        Random::setSeed(1);  // the same city, traffic and walkers on every load
        SceneManager& scenes = world.service<SceneManager>();
        const std::string scene = LevelLaunch::apply(levelIndex, busIndex);
        ASSERT_TRUE(scenes.loadNow(scene))
            << scene << " is refused: "
            << (scenes.problems().empty() ? "" : scenes.problems().front().text());
        level = GameManager::ins;
        ASSERT_NE(level, nullptr);
        if (!untilRunning) return;
        for (int i = 0; i < 60 * 20 && level->gameState != GameState::Running; ++i) frame();
        ASSERT_EQ(level->gameState, GameState::Running);
        ASSERT_TRUE(level->bus);
        bus = level->bus.get();
        gui = bus->automotiveGUI.get();
        ASSERT_NE(gui, nullptr);
    }

    void frame() { world.runFrame(1.0 / 60); }
    // A key held down or let go, from the next frame on.
    void key(const std::string& name, bool down) { keys->key(name, down); }
    // A key pressed for one frame and let go on the next, as a player taps it.
    void tap(const std::string& key) {
        keys->key(key, true);
        frame();
        keys->key(key, false);
        frame();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }

    // A text of the bus's dashboard panel, by its path below the panel.
    std::string panelText(const std::string& path) const {
        GameObject* o = gui ? gui->gameObject().find(path) : nullptr;
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }

    World world;
    QueuedInput* keys = nullptr;
    GameManager* level = nullptr;
    WheelDrive* bus = nullptr;
    AutomotiveGUI* gui = nullptr;
};

}  // namespace bd::test
