// The dashboard on the real bus in the first city: the level starts, the panel rides on the
// bus, the driver bot drives the bus off and the dashboard shows it; a picture of
// the driver's screen is written next to the test program. A level that cannot be played
// here fails the test, naming the missing piece.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "DashboardFixture.h"
#include "game/GameTypes.h"
#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "level/LevelLaunch.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/TempDir.h"
#include "tools/DriverBot.h"
#include "vehicle/WheelDrive.h"

namespace bd {
namespace {

TEST(DashboardInCityTest, ShowsTheBusDrivingOffOnLevelOne) {
    static bool registered = [] {
        DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
        registerPhysicsTypes();
        registerRenderTypes();
        registerUiTypes();
        registerGameTypes();
        return true;
    }();
    (void)registered;
    SaveStore::openInstance(test::programTempDir("bd-hud-city").path());
    Screen::setSize(1280, 720);

    World world;
    world.service<Input>();
    world.service<UiSystem>();
    world.service<AudioSystem>();
    RenderWorld& render = world.service<RenderWorld>();
    SceneManager& scenes = world.service<SceneManager>();
    ASSERT_TRUE(scenes.loadNow(LevelLaunch::apply(1, 0))) << "the level scene is refused";

    for (int i = 0; i < 60 * 20; ++i) {
        world.runFrame(1.0 / 60);
        if (GameManager::ins && GameManager::ins->gameState == GameState::Running) break;
    }
    GameManager* level = GameManager::ins;
    ASSERT_TRUE(level && level->gameState == GameState::Running && level->bus)
        << "level 1 does not reach Running with a bus";
    WheelDrive* bus = level->bus.get();
    AutomotiveGUI* gui = bus->gameObject().getComponentInChildren<AutomotiveGUI>(true);
    ASSERT_NE(gui, nullptr) << "the bus carries its dashboard panel";
    EXPECT_EQ(bus->automotiveGUI.get(), gui);
    EXPECT_EQ(AutomotiveGUI::current, gui);
    const float fuelBefore = gui->fuelTarget;

    // The driver bot drives through the real controls.
    ASSERT_NE(DriverBot::enable("stops"), nullptr);
    for (int i = 0; i < 60 * 8; ++i) world.runFrame(1.0 / 60);

    // The bus writes its display factor, and the dashboard's speed follows the bus's own.
    EXPECT_NEAR(gui->speedAmplitude, bus->velocitySmoothing * 3.6f, 1e-4);
    EXPECT_GT(gui->speed, 5);
    EXPECT_NEAR(gui->speed, bus->currentSpeed, std::max(3.0f, bus->currentSpeed * 0.15f));
    EXPECT_EQ(gui->gearTxt->text, "D");
    EXPECT_GT(gui->trip, 0);
    EXPECT_LT(gui->fuelTarget, fuelBefore);  // the engine burns fuel as it drives

    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    EXPECT_TRUE(ctx->ok()) << "no offscreen OpenGL context for the picture";
    if (ctx->ok()) {
        render.setBackend(ctx->createBackend());
        render.readBackRenderTargets = true;
        world.runFrame(1.0 / 60);
        render.drawFrame(1280, 720, &world.service<UiSystem>().buildDrawList());
        world.runFrame(1.0 / 60);  // the map and mirror show what their cameras drew
        render.drawFrame(1280, 720, &world.service<UiSystem>().buildDrawList());
        Image img;
        EXPECT_TRUE(render.readScreen(img));
        Screenshot::writePng(std::string(BD_BINARY_DIR) + "/dashboard_city.png", img);
    }
    std::printf("city: bus %.1f km/h, dashboard %.1f km/h, %.0f rpm, fuel %.3f, trip %.1f m\n",
                bus->currentSpeed, gui->speed, gui->engine, gui->fuelTarget, gui->trip);
    world.clear();
}

}  // namespace
}  // namespace bd
