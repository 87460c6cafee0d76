// The screens around level select and the vehicle screen: the start-up splash, the title
// screen, the showroom with its idle level controller, and the buses standing still on the
// turntable.
#include <cmath>
#include <string>

#include "MenuFixture.h"
#include "level/GameManager.h"
#include "menus/BusShowroom.h"
#include "menus/MainMenuManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/WheelDrive.h"

namespace bd::test {
namespace {

class ScreensTest : public MenuFixture {
protected:
    BusShowroom* showroom() { return world.findObjectOfType<BusShowroom>(); }
    // The buses standing on the turntable that are shown.
    std::vector<GameObject*> shownBuses() {
        std::vector<GameObject*> out;
        GameObject* table = showroom() ? showroom()->turntable.get() : nullptr;
        if (!table) return out;
        for (GameObject* c : table->children()) {
            if (c->activeInHierarchy()) out.push_back(c);
        }
        return out;
    }
};

TEST_F(ScreensTest, TheGameStartsOnTheSplashAndGoesOnOnceTheAdServiceIsReady) {
    SceneList list = world.service<SceneManager>().list();
    EXPECT_EQ(list.startup, "Startup");
    ASSERT_FALSE(list.scenes.empty());
    EXPECT_EQ(list.scenes[0], "Startup");
    EXPECT_EQ(list.indexOf("BusSelect"), 1);
    EXPECT_EQ(list.indexOf("LevelMenu"), 2);

    open("Startup");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_TRUE(shown("Title"));
    frames(5);
    EXPECT_EQ(scene(), "Startup");  // the splash stays while the service starts
    EXPECT_TRUE(runUntilScene("BusSelect", 3));
}

TEST_F(ScreensTest, TheTitleScreenLeadsToTheShowroomWhereTheLevelControllerStaysIdle) {
    open("Title");
    EXPECT_FALSE(shown("LoadingImage"));
    mixer().clearLog();
    click("PlayButton");
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_EQ(played("click"), 1);
    ASSERT_TRUE(runUntilScene("VehicleMenu", 0.5));
    frames(30);
    ASSERT_NE(GameManager::ins, nullptr);
    EXPECT_EQ(GameManager::ins->gameState, GameState::VehicleMenu);
    EXPECT_FALSE(GameManager::ins->bus);
    EXPECT_FALSE(GameManager::ins->parkingLot);

    click("GarageButton");
    EXPECT_TRUE(runUntilScene("BusSelect", 0.5));
}

TEST_F(ScreensTest, TheTestTrackButtonShowsOnlyInADevelopmentRunAndLeadsToTheTrack) {
    open("Title");
    EXPECT_FALSE(shown("TestTrackButton"));
    Application::setDevelopmentRun(true);
    open("Title");
    EXPECT_TRUE(shown("TestTrackButton"));
    click("TestTrackButton");
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_TRUE(runUntilScene("TestTrack", 0.5));
    Application::setDevelopmentRun(false);
}

TEST_F(ScreensTest, EscapeInTheShowroomGoesBackToTheTitle) {
    open("VehicleMenu");
    press("Escape");
    EXPECT_TRUE(runUntilScene("Title", 0.5));
}

TEST_F(ScreensTest, TheShowroomBusStandsStillOnTheTurntableAndTurnsSlowly) {
    store().setInt("VehiclePurchased_2", 1);
    store().setInt("SelectedVehicle", 2);
    open("VehicleMenu");
    std::vector<GameObject*> buses = shownBuses();
    ASSERT_EQ(buses.size(), 1u);
    GameObject* bus = buses[0];
    EXPECT_EQ(showroom()->shownBus, 2);
    EXPECT_NE(bus->tag, "Bus");  // no level takes it for its bus

    // Only the models are on: no body, no wheels' physics, no engine sound, no bus logic.
    for (auto* c : bus->getComponentsInChildren<Component>(true)) {
        if (dynamic_cast<MeshRenderer*>(c)) continue;
        EXPECT_FALSE(c->isActiveAndEnabled()) << c->type().name << " on " << c->gameObject().path();
    }
    // Every wheel has its model, resting on the turntable's top.
    auto wheels = bus->getComponentsInChildren<WheelCollider>(true);
    ASSERT_FALSE(wheels.empty());
    float table = showroom()->turntable->position().y + showroom()->turntableTop;
    for (WheelCollider* w : wheels) {
        ASSERT_EQ(w->gameObject().childCount(), 1u) << w->gameObject().path();
        GameObject* model = w->gameObject().child(0);
        EXPECT_NE(model->getComponent<MeshRenderer>(), nullptr);
        EXPECT_NEAR(model->position().y - w->radius, table, 0.01f);
    }
    // It turns, and stays where it stands.
    Vec3 before = bus->position();
    float yaw0 = showroom()->turntable->eulerAngles().y;
    frames(60);
    float turned = std::fabs(showroom()->turntable->eulerAngles().y - yaw0);
    EXPECT_GT(turned, 5.0f);
    EXPECT_LT(turned, 30.0f);
    EXPECT_NEAR(bus->position().y, before.y, 1e-3f);
}

TEST_F(ScreensTest, TheVehicleScreenShowsTheBusThePlayerPicks) {
    store().setInt("VehiclePurchased_3", 1);
    open("BusSelect");
    EXPECT_EQ(showroom()->shownBus, 0);
    click("Panel/Buses/Bus3");
    frames(1);
    EXPECT_EQ(showroom()->shownBus, 3);
    ASSERT_EQ(shownBuses().size(), 1u);
    EXPECT_NE(shownBuses()[0]->getComponentInChildren<MeshRenderer>(), nullptr);

    press("Return");  // the keyboard focus goes to the drive button
    press("Left");    // and on to the last usable bus: bus 3
    EXPECT_EQ(showroom()->shownBus, 3);
    press("Left");  // bus 0
    EXPECT_EQ(showroom()->shownBus, 0);
}

}  // namespace
}  // namespace bd::test
