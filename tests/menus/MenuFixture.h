#pragma once
// A world that runs the real menu scenes headless: the program's services, the scene list,
// a save store in a temporary folder, queued keys and pad buttons, and the sounds started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "level/GameManager.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/GameTestProcess.h"

namespace bd::test {

// Opens the process's store once, in a folder of its own, and registers every type.
inline void prepareMenuProcess() {
    prepareGameTestProcess("menus");
}

class MenuFixture : public ::testing::Test {
protected:
    static constexpr int kLevels = 45;
    static constexpr int kBuses = 5;

    MenuFixture() {
        prepareMenuProcess();
        input = openSceneServices(world);
        freshInstall();
    }
    ~MenuFixture() override { world.clear(); }

    SaveStore& store() { return SaveStore::instance(); }

    // What a new install reads: every key the menus use at its default.
    void freshInstall() {
        for (int n = 1; n <= kLevels + 1; ++n) {
            store().setInt("LevelUnlocked_L" + std::to_string(n), 0);
            store().setInt("LevelStars_L" + std::to_string(n), 0);
            store().setInt("LevelPlayed_L" + std::to_string(n), 0);
        }
        for (int i = 0; i < kBuses; ++i) store().setInt("VehiclePurchased_" + std::to_string(i), 0);
        store().setInt("TotalCoins", 0);
        store().setInt("SelectedVehicle", 0);
        store().setInt("CurrentLevelIndex", 1);
        store().setInt("UserRatedGame", 0);
        store().save();
    }

    // Loads a scene and runs its first frame (every start has run).
    void open(const std::string& scene) {
        ASSERT_TRUE(world.service<SceneManager>().loadNow(scene)) << scene;
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60.0);
    }
    // Runs frames until the named scene is active; false after `seconds` of game time.
    bool runUntilScene(const std::string& scene, double seconds) {
        double end = world.time().time + seconds;
        while (world.time().time < end) {
            if (SceneManager::activeSceneName() == scene) return true;
            frames(1);
        }
        return SceneManager::activeSceneName() == scene;
    }
    std::string scene() const { return SceneManager::activeSceneName(); }
    bool loadPending() { return world.service<SceneManager>().hasPendingLoad(); }

    GameObject* node(const std::string& path) {
        GameObject* canvas = world.find("Canvas");
        GameObject* o = canvas ? canvas->find(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no Canvas/" << path;
        return o;
    }
    bool shown(const std::string& path) {
        GameObject* o = node(path);
        return o && o->activeInHierarchy();
    }
    Button* button(const std::string& path) {
        GameObject* o = node(path);
        return o ? o->getComponent<Button>() : nullptr;
    }
    std::string textOf(const std::string& path) {
        GameObject* o = node(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    // A click as a pointer makes it; nothing happens on a button that is not interactive.
    void click(const std::string& path) {
        Button* b = button(path);
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }

    // Keys and pad buttons, pressed on one frame and released on the next.
    void press(const std::string& key) { tap(InputEvent::Type::Key, key); }
    void padPress(const std::string& name) { tap(InputEvent::Type::PadButton, name); }
    void tap(InputEvent::Type type, const std::string& name) {
        input->key(name, true, type);
        frames(1);
        input->key(name, false, type);
        frames(1);
    }

    // One click at the centre of a UI node, as an input script gives it, then a few frames.
    void scriptedClick(const std::string& path) {
        ASSERT_NE(world.find(path), nullptr) << "nothing to click at " << path;
        std::string error;
        std::string script = "[{\"at\": " + std::to_string(world.time().time + 0.001) +
                             ", \"click\": \"" + path + "\"}]";
        auto clicks = ScriptedInput::parse(script, "walk", error);
        ASSERT_TRUE(clicks) << error;
        ScriptedInput* s = clicks.get();
        Input& in = world.service<Input>();
        in.addSource(std::move(clicks));
        for (int i = 0; i < 10 && !s->finished(); ++i) frames(1);
        frames(1);
        in.clearSources();
        in.addSource(std::make_unique<QueuedInput>());
    }
    // Runs frames until the level controller reaches `state`; false after `seconds`.
    bool runUntilState(GameState state, double seconds) {
        double end = world.time().time + seconds;
        while (world.time().time < end) {
            if (GameManager::ins && GameManager::ins->gameState == state) return true;
            frames(1);
        }
        return GameManager::ins && GameManager::ins->gameState == state;
    }
    // The level scene is refused while pieces of it are missing; the faults name them.
    std::string refusal() {
        std::string out;
        for (const SceneProblem& p : world.service<SceneManager>().problems()) {
            out += "\n  " + p.text();
        }
        return out;
    }

    Mixer& mixer() { return world.service<AudioSystem>().mixer(); }
    int played(const std::string& clip) {
        int n = 0;
        for (const StartedClip& c : mixer().startedClips()) n += c.clip == clip;
        return n;
    }

    World world;
    QueuedInput* input = nullptr;
};

}  // namespace bd::test
