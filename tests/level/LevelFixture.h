#pragma once
// A small level for the level controller's tests: the real level canvas template, a main
// camera, the sound manager with its clips, the ad controller, two level layouts (each with a
// "SpawnPoint") and a small test bus with the parts the controller uses: a dashboard with the
// tank, the mirrors and driver, the passenger ambience and the brake-light material. The level
// controller is created like the scene does and starts on the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMobAds.h"
#include "game/GameTypes.h"
#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "objectives/ParkingLot.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "sound/BusAmbiance.h"
#include "sound/SoundManager.h"
#include "support/GameTestProcess.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {

// Opens the process's save store in a fresh directory and points the data folder at the
// game's own data, once per test program; registers the scene types.
inline void prepareLevelProcess() {
    prepareGameTestProcess("level");
}

// The keys the tests rely on, at their fresh-install values.
inline void clearProgress() {
    SaveStore& s = SaveStore::instance();
    s.setInt("TotalCoins", 0);
    s.setInt("CurrentLevelIndex", 1);
    s.setInt("SelectedVehicle", 0);
    s.setInt("SuspensionLiftUnlocked", 0);
    s.setInt("TorqueBoostUnlocked", 0);
    s.setInt("UserRatedGame", 0);
    s.setInt("AdsCounter", 0);
    s.setInt("TrafficDensity", 10);
    s.setInt("SteeringControlType", 2);
    s.setInt("SpeedDisplay", 1);
    s.setFloat("SteeringSensitivity", 1);
    s.setFloat("DrawDistance", 300);
    s.setFloat("Fuel_TestBus", 0.85f);
    for (int n = 1; n <= 8; ++n) {
        s.setInt("LevelPlayed_L" + std::to_string(n), 0);
        s.setInt("LevelStars_L" + std::to_string(n), 0);
        s.setInt("LevelUnlocked_L" + std::to_string(n), 0);
    }
    s.setInt("VehiclePurchased_2", 0);
    s.save();
}

// A level layout: a root with its parking lot component and the bus's start place.
inline Template testLayout(const std::string& name, Vec3 spawn) {
    return Template::fromFunction(name, [spawn](World& w, GameObject* parent) {
        GameObject* root = w.createObject("Layout", parent);
        GameObject* sp = w.createObject("SpawnPoint", root);
        sp->setPosition(spawn);
        sp->setEulerAngles({0, 90, 0});
        root->addComponent<ParkingLot>();
        return root;
    });
}

// The bus as far as the level controller is concerned.
inline Template testBus(std::shared_ptr<Material> brakeLight) {
    return Template::fromFunction("TestBus", [brakeLight](World& w, GameObject* parent) {
        GameObject* root = w.createObject("TestBus", parent);
        root->tag = "Bus";
        auto* body = root->addComponent<Rigidbody>();
        body->isKinematic = true;
        root->addComponent<BoxCollider>();
        GameObject* bodyObj = w.createObject("Body", root);
        w.createObject("Mirrors", bodyObj)->setActive(false);
        w.createObject("Driver", root);
        GameObject* amb = w.createObject("BusAmbiance", root);
        amb->addComponent<AudioSource>()->playOnAwake = false;
        auto* ambiance = amb->addComponent<BusAmbiance>();
        ambiance->defaultAmbiance = ClipLibrary::shared().find("murmur");
        ambiance->angryCrowdAmbiance = ClipLibrary::shared().find("angry_crowd");
        w.createObject("Dashboard", root)->addComponent<AutomotiveGUI>();
        auto* drive = root->addComponent<WheelDrive>();
        drive->brakeMaterial = brakeLight;
        return root;
    });
}

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prepareLevelProcess();
        if (!freshStore) clearProgress();
        Screen::setSize(1280, 720);
        Random::global().seed(7);
        world.service<UiSystem>();
        world.service<AdService>().loadDelay = 1.0;

        GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<Camera>();
        camera->farClipPlane = 1000;

        GameObject* sound = world.createObject("SoundManager");
        sound->addComponent<AudioSource>()->playOnAwake = false;
        sounds = sound->addComponent<SoundManager>();
        ClipLibrary& clips = ClipLibrary::shared();
        sounds->clickSound = clips.find("click");
        sounds->hintSound = clips.find("hint");
        sounds->coinSound = clips.find("coin");
        sounds->rewardSound = clips.find("coin");
        sounds->doorOpenCloseSound = clips.find("door");
        sounds->policeRadioSound = clips.find("police_radio");
        sounds->hornSound = clips.find("horn");

        ads = world.createObject("Ads")->addComponent<AdMobAds>();
        ads->houseBuses = {{"City Bus", 0}, {"School Bus", 600}};

        Template canvasTemplate;
        SceneProblems problems;
        ASSERT_TRUE(TemplateLibrary::instance().find("ui/LevelCanvas", canvasTemplate, problems))
            << (problems.empty() ? "" : problems.front().text());
        canvas = world.instantiate(canvasTemplate);
        ASSERT_NE(canvas, nullptr);
        brakeLight = std::make_shared<Material>();
    }

    // Creates the level controller as the level scene holds it; it starts on the next frame.
    GameManager* createLevel(int layouts = 2) {
        GameObject* holder = world.createObject("GameManager");
        gm = holder->addComponent<GameManager>();
        for (int i = 0; i < layouts; ++i)
            gm->parkingLotTemplates.push_back(
                testLayout("Layout" + std::to_string(i + 1), Vec3{10.0f * (i + 1), 0, 20}));
        gm->vehicles.push_back(testBus(brakeLight));
        gm->policeTemplates.push_back(
            Template::fromFunction("Officer", [](World& w, GameObject* p) {
                GameObject* o = w.createObject("Officer", p);
                o->addComponent<BoxCollider>();
                o->addComponent<Rigidbody>();
                return o;
            }));
        return gm;
    }

    // Creates the level and runs it to `Running`.
    GameManager* startLevel(int layouts = 2) {
        createLevel(layouts);
        frames(3);
        EXPECT_EQ(gm->gameState, GameState::Running);
        return gm;
    }

    void frame(double dt = 0.02) { world.runFrame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run(double seconds) { frames(static_cast<int>(std::lround(seconds / 0.02))); }

    GameObject* ui(const std::string& path) const { return canvas->find(path); }
    std::string text(const std::string& path) const {
        GameObject* o = ui(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    bool shown(const std::string& path) const {
        GameObject* o = ui(path);
        return o && o->activeInHierarchy();
    }
    float alpha(const std::string& path) const {
        GameObject* o = ui(path);
        UiImage* img = o ? o->getComponent<UiImage>() : nullptr;
        return img ? img->color.a : -1;
    }
    // The stars drawn in a star group: earned slots (opacity 1).
    int starsShown(const std::string& group) const {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += alpha(group + "/" + std::to_string(i)) == 1.0f;
        return n;
    }
    void click(const std::string& path) {
        GameObject* o = ui(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<Button>()->click();
    }
    Slider* slider(const std::string& name) const {
        return ui("SettingsWindow/" + name)->getComponent<Slider>();
    }
    Toggle* toggle(const std::string& path) const {
        return ui("SettingsWindow/" + path)->getComponent<Toggle>();
    }
    int countClip(const std::string& name) {
        int n = 0;
        for (const StartedClip& c : world.service<AudioSystem>().mixer().startedClips())
            n += c.clip == name;
        return n;
    }
    AutomotiveGUI* dashboard() const { return gm->bus->automotiveGUI.get(); }
    SaveStore& store() { return SaveStore::instance(); }

    bool freshStore = false;  // keep the store as the process opened it
    World world;
    Camera* camera = nullptr;
    SoundManager* sounds = nullptr;
    AdMobAds* ads = nullptr;
    GameObject* canvas = nullptr;
    GameManager* gm = nullptr;
    std::shared_ptr<Material> brakeLight;
};

}  // namespace bd::test
