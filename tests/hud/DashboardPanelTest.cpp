// The dashboard panel every bus carries, built from its template: its wiring, and pictures of
// it at rest and at speed with lamps on, drawn offscreen (a missing offscreen OpenGL context
// fails them). The pictures are written next to the test program for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud/AutomotiveGUI.h"
#include "hud/CameraScreen.h"
#include "hud/CircleIndicator.h"
#include "hud/CompassBar.h"
#include "hud/DisplayMsg.h"
#include "hud/GaugeArt.h"
#include "hud/HudTypes.h"
#include "hud/NumberFormat.h"
#include "hud/PointerIndicator.h"
#include "hud/RollDigitIndicator.h"
#include "hud/SndPlayer.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "tools/MoveObject.h"
#include "tools/ToolTypes.h"

namespace bd {
namespace {

// The initializer of a static local runs once per program, so each test's SetUp can call this
// without registering a type twice. It has to come before the panel is built, since the template's
// components are created from registered types.
void registerTypesOnce() {
    static bool done = [] {
        registerPhysicsTypes();
        registerRenderTypes();
        registerUiTypes();
        Registry::add<AudioSource>("AudioSource");
        registerHudTypes();
        registerToolTypes();
        return true;
    }();
    (void)done;
}

// Makes the context on first use and keeps it until the program ends, so callers must not delete
// it. Gives null when no context could be made, which the picture test turns into a failure.
OffscreenContext* offscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

// Builds a fresh bus with the panel from its template for each test. The world owns both objects;
// bus and gui only point into it and are valid as long as it lives.
class DashboardPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypesOnce();
        Screen::setSize(1280, 720);
        // The gauges run only in a running level, and this level has no scene to start it, so the
        // state is set by hand before the panel exists.
        level.gameState = GameState::Running;
        GameManager::ins = &level;
        // Cleared so that the later checks of the current pointers prove that this panel
        // registered itself, and do not find one from an earlier test.
        AutomotiveGUI::current = nullptr;
        SndPlayer::current = nullptr;
        DisplayMsg::current = nullptr;
        world.service<AudioSystem>();
        world.service<UiSystem>();
        bus = world.createObject("Bus");
        SceneProblems problems;
        Template panel;
        // A failed assertion here skips the test body, so the tests can use gui without checking
        // it; TearDown still runs.
        ASSERT_TRUE(TemplateLibrary::instance().find("hud/CarPanel", panel, problems));
        // Each problem found in the template becomes a failure of its own, so one run lists them
        // all.
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        GameObject* root = world.instantiate(panel, bus);
        ASSERT_NE(root, nullptr);
        gui = root->getComponent<AutomotiveGUI>();
        ASSERT_NE(gui, nullptr);
        // There is no vehicle component on this bus to write the factor. It makes 5.4 km/h of each
        // m/s, and the speed test below divides by the same 5.4.
        gui->speedAmplitude = 1.5f * 3.6f;  // as the bus writes it, in km/h
    }
    // Runs while the world still exists, so none of the shared pointers is left pointing at its
    // objects once it is destroyed.
    void TearDown() override {
        GameManager::ins = nullptr;
        AutomotiveGUI::current = nullptr;
        SndPlayer::current = nullptr;
        DisplayMsg::current = nullptr;
    }
    // The bus has no engine here: it is moved by hand and the dashboard works out the speed from
    // the change of position. The distance uses the same 0.02 s as the frame, so that the measured
    // speed equals metresPerSecond.
    void drive(int frames, float metresPerSecond) {
        for (int i = 0; i < frames; ++i) {
            bus->setPosition(bus->position() + bus->forward() * metresPerSecond * 0.02f);
            world.runFrame(0.02);
        }
    }
    // Euler angles come back as 0 to 360, while the dials count from a positive left end to a
    // negative right end. This maps the upper half back, so 255 becomes -105.
    static float needleAngle(PointerIndicator* p) {
        float z = p->pointer->gameObject().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // Declared before the world and so destroyed after it, which keeps the level alive while the
    // world's objects go.
    GameManager level;
    World world;
    GameObject* bus = nullptr;
    AutomotiveGUI* gui = nullptr;
};

TEST_F(DashboardPanelTest, TheTemplateWiresEveryInstrument) {
    EXPECT_EQ(AutomotiveGUI::current, gui);
    EXPECT_EQ(gui->car.get(), &gui->gameObject());  // the panel sits at the bus's origin
    // The references have different types, so they are cast to plain pointers to be checked in one
    // loop.
    for (const void* ref :
         {(const void*)gui->carPanel.get(),         (const void*)gui->consoleMsg.get(),
          (const void*)gui->speedPointer.get(),     (const void*)gui->enginePointer.get(),
          (const void*)gui->fuelPointer.get(),      (const void*)gui->temperaturePointer.get(),
          (const void*)gui->tripRollDigit.get(),    (const void*)gui->headingRollDigit.get(),
          (const void*)gui->compassBar.get(),       (const void*)gui->carGCircle.get(),
          (const void*)gui->gearTxt.get(),          (const void*)gui->lampLight.get(),
          (const void*)gui->turnLeftLight.get(),    (const void*)gui->turnRightLight.get(),
          (const void*)gui->temperatureLight.get(), (const void*)gui->fuelLight.get(),
          (const void*)gui->mapGUI.get(),           (const void*)gui->mirrorGUI.get(),
          (const void*)gui->dataConsoleGUI.get(),   (const void*)gui->compassGUI.get(),
          (const void*)gui->mapCam.get(),           (const void*)gui->mapCamScript.get()}) {
        EXPECT_NE(ref, nullptr);
    }
    SndPlayer* sounds = gui->gameObject().getComponent<SndPlayer>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(SndPlayer::current, sounds);
    // Sounds are played by their index, so a short list or an empty entry would leave some event
    // silent.
    ASSERT_GE(sounds->sounds.size(), 7u);
    for (const auto& clip : sounds->sounds) EXPECT_TRUE(clip);
    EXPECT_EQ(DisplayMsg::current, gui->consoleMsg.get());
    EXPECT_EQ(gui->consoleMsg->msgTxt->text, "Engine On");

    // Each dial's scale is the one its needle is driven on: the same end angles, and the full
    // scale the dashboard divides by at the dial's end.
    struct Dial {
        PointerIndicator* needle;
        float fullScale;
    } dials[] = {{gui->speedPointer.get(), gui->maxSpeed},
                 {gui->enginePointer.get(), gui->maxRPM},
                 {gui->fuelPointer.get(), gui->maxFuel},
                 {gui->temperaturePointer.get(), gui->maxTemperature}};
    for (const Dial& d : dials) {
        // The painted face sits on the same object as its needle. The two hold their angles
        // separately, so a change to one in the template must be made to the other, or the needle
        // points at a wrong number.
        GaugeArt* face = d.needle->getComponent<GaugeArt>();
        ASSERT_NE(face, nullptr) << d.needle->gameObject().name;
        EXPECT_FLOAT_EQ(face->startAngle, d.needle->minAngle) << d.needle->gameObject().name;
        EXPECT_FLOAT_EQ(face->endAngle, d.needle->maxAngle) << d.needle->gameObject().name;
        EXPECT_FLOAT_EQ(face->minValue, 0) << d.needle->gameObject().name;
        EXPECT_FLOAT_EQ(face->maxValue, d.fullScale) << d.needle->gameObject().name;
    }
    EXPECT_FLOAT_EQ(gui->criticalTemp, 75);  // where the temperature dial's red zone starts
    EXPECT_FLOAT_EQ(gui->temperaturePointer->getComponent<GaugeArt>()->redFrom, 75);

    // The odometer is a chain of four drums from the tenths up.
    int drums = 0;
    // The last drum has no next digit, which ends the count.
    for (RollDigitIndicator* d = gui->tripRollDigit.get(); d; d = d->nextDigit.get()) ++drums;
    EXPECT_EQ(drums, 4);
    // The map camera left the bus, looks straight down and follows it from above.
    GameObject* mapCam = &gui->mapCam->gameObject();
    // It was built as part of the panel; being free of the bus, it does not turn or tilt with it.
    EXPECT_EQ(mapCam->parent(), nullptr);
    EXPECT_NEAR(angleBetween(mapCam->forward(), Vec3(0, -1, 0)), 0, 0.01);
    bus->setPosition({40, 0, -25});
    world.runFrame(0.02);
    // One frame after the bus moved, the camera has its x and z and stays 120 above it.
    EXPECT_NEAR(distance(mapCam->position(), Vec3(40, 120, -25)), 0, 1e-3);
    EXPECT_TRUE(gui->mapCam->targetTexture);
    EXPECT_TRUE(gui->mapCam->orthographic);
    // The map's zoom buttons call the dashboard.
    GameObject* zoomIn = gui->mapGUI->find("ZoomIn");
    GameObject* zoomOut = gui->mapGUI->find("ZoomOut");
    ASSERT_TRUE(zoomIn && zoomOut);
    // The click goes through the button's own wiring in the template. The view size starts at 30
    // and changes by 5: one click in gives 25, two out give 35, so the reset has something to
    // undo.
    zoomIn->getComponent<Button>()->click();
    EXPECT_FLOAT_EQ(gui->mapCam->orthographicSize, 25);
    zoomOut->getComponent<Button>()->click();
    zoomOut->getComponent<Button>()->click();
    EXPECT_FLOAT_EQ(gui->mapCam->orthographicSize, 35);
    gui->mapZoomReset();
    EXPECT_FLOAT_EQ(gui->mapCam->orthographicSize, 30);
}

TEST_F(DashboardPanelTest, PicturesAtRestAndAtSpeedWithLampsOn) {
    OffscreenContext* ctx = offscreen();
    ASSERT_NE(ctx, nullptr) << "no offscreen OpenGL context for the pictures";
    RenderWorld& render = world.service<RenderWorld>();
    // The backend has to be in place before the first frame is drawn.
    render.setBackend(ctx->createBackend());
    render.readBackRenderTargets = true;

    // A little street: ground, kerbs, houses and the bus body, a sun and a chase camera.
    auto shape = [&](const char* name, PrimitiveKind kind, Vec3 at, Vec3 size, Color c,
                     GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        // The position is local, so shapes under the street turn with it and the body moves with
        // the bus.
        o->setLocalPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->primitive = kind;
        r->size = size;
        r->material->baseColor = c;
    };
    GameObject* street = world.createObject("Street");
    street->setEulerAngles({0, 60, 0});  // along the bus's way
    shape("Ground", PrimitiveKind::Plane, {0, 0, 0}, {600, 1, 600}, Color::rgb(0.35f, 0.5f, 0.3f),
          street);
    // The box reaches from 0 to 0.02, which puts its top just above the ground plane so that the
    // two surfaces do not flicker through each other.
    shape("Road", PrimitiveKind::Box, {0, 0.01f, 100}, {10, 0.02f, 600},
          Color::rgb(0.2f, 0.2f, 0.22f), street);
    // Nineteen rows, 18 m apart, from 108 m behind the start to 216 m ahead, cover the 100 m that
    // the bus drives later. Each house's centre is at half its height, so it stands on the ground.
    for (int i = -6; i <= 12; ++i) {
        // For negative odd i the remainder is -1, which still counts as true, so the colours
        // alternate on both sides of zero.
        const Color house = i % 2 ? Color::rgb(0.8f, 0.7f, 0.5f) : Color::rgb(0.35f, 0.45f, 0.7f);
        shape("House", PrimitiveKind::Box, {-14, 4, i * 18.0f}, {10, 8, 12}, house, street);
        shape("House", PrimitiveKind::Box, {14, 3, i * 18.0f + 6}, {10, 6, 10}, house, street);
    }
    shape("BusBody", PrimitiveKind::Box, {0, 1.6f, 0}, {2.5f, 2.8f, 12},
          Color::rgb(0.85f, 0.26f, 0.18f), bus);
    GameObject* sunObj = world.createObject("Sun");
    sunObj->setForward(normalized(Vec3(-0.4f, -1, 0.3f)));
    sunObj->addComponent<Light>();
    GameObject* chase = world.createObject("Main Camera", bus);
    // The tag marks this as the view for the screen, as the map has a camera of its own.
    chase->tag = "MainCamera";
    // The body ends 6 m behind the bus's centre, so the camera is 10 m clear of it and looks
    // slightly down over the roof.
    chase->setLocalPosition({0, 5.5f, -16});
    chase->setLocalEulerAngles({12, 0, 0});
    chase->addComponent<Camera>()->farClipPlane = 600;
    // Matches the street's 60 degrees, and is the heading that the compass checks at the end
    // expect.
    bus->setEulerAngles({0, 60, 0});

    // Draws the world as it stands without running a frame, so the picture and the values checked
    // after it belong to the same moment.
    auto picture = [&](const std::string& file) {
        render.drawFrame(1280, 720, &world.service<UiSystem>().buildDrawList());
        Image img;
        EXPECT_TRUE(render.readScreen(img));
        Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + file, img);
        return img;
    };
    // Where a needle points on the screen: a point along it from its dial's centre.
    auto alongNeedle = [&](PointerIndicator* p, float distanceAlong) {
        const Vec2 centre = p->getComponent<RectTransform>()->screenCenter();
        // The angle counts anticlockwise from straight up, so 0 gives the direction (0, 1), and
        // 135 points down to the left, where the speed scale starts.
        const float a = needleAngle(p) * kDeg2Rad;
        const Vec2 at = centre + distanceAlong * Vec2(-std::sin(a), std::cos(a));
        // Screen positions count from the bottom and image rows from the top; 720 is the height
        // set in SetUp.
        return Vec2(at.x, 720 - at.y);  // window pixels, top row first
    };
    auto isNeedleRed = [&](const Image& img, Vec2 at) {
        const std::uint8_t* px = img.pixel(int(at.x), int(at.y));
        // Bright red alone would also accept white, so red must exceed green by more than 40 too.
        return px[0] > 150 && px[0] > px[1] + 40;
    };

    // Eight seconds without moving.
    drive(400, 0);  // the shown fuel settles at the tank's 80 %
    Image rest = picture("dashboard_rest.png");
    EXPECT_NEAR(gui->speed, 0, 0.01);
    EXPECT_NEAR(needleAngle(gui->speedPointer.get()), 135, 0.01);  // zero
    EXPECT_NEAR(gui->fuel, 77, 2);  // the idling engine uses a little
    // The dial runs from 120 when empty to -120 when full, so 77 stands at -64.8. The shown value
    // is used, not the tank's, since the needle follows that.
    EXPECT_NEAR(needleAngle(gui->fuelPointer.get()), 120 - 240 * gui->fuel / 100, 0.05);
    EXPECT_EQ(gui->gearTxt->text, "N");
    EXPECT_TRUE(isNeedleRed(rest, alongNeedle(gui->speedPointer.get(), 45)));
    EXPECT_TRUE(isNeedleRed(rest, alongNeedle(gui->fuelPointer.get(), 26)));

    // At 90 km/h with the headlights and the left indicator on, a hot engine and a low tank.
    gui->toogleLamp();
    gui->openLeftSignal();
    // Stops the engine model from moving the target, so the temperature can settle at 85, above
    // the critical 75.
    gui->autoTemperature = false;
    gui->temperatureTarget = 0.85f;
    gui->fuelTarget = 0.1f;
    // 90 km/h is 16.67 m/s. The 300 frames, six seconds, also give the filtered gauges time to
    // settle and the fuel needle time to fall far enough to light its lamp.
    drive(300, 90 / 5.4f);
    Image fast = picture("dashboard_speed.png");
    EXPECT_NEAR(gui->speed, 90, 0.5);
    EXPECT_EQ(gui->gearTxt->text, "D");
    EXPECT_TRUE(gui->lampLight->activeSelf());
    EXPECT_TRUE(gui->turnLeftLight->activeSelf());
    EXPECT_TRUE(gui->temperatureLight->activeSelf());
    EXPECT_TRUE(gui->fuelLight->activeSelf());
    // The needles agree with the numbers on the dials and the texts.
    EXPECT_NEAR(needleAngle(gui->speedPointer.get()), 135 - 270 * gui->speed / 120, 0.05);
    EXPECT_EQ(gui->speedTxt->text, formatNumber(gui->speed, "0", 5));
    EXPECT_NEAR(needleAngle(gui->enginePointer.get()), 135 - 270 * gui->engine / 10000, 0.05);
    EXPECT_NEAR(needleAngle(gui->temperaturePointer.get()), 120 - 240 * gui->temperature / 100,
                0.05);
    EXPECT_TRUE(isNeedleRed(fast, alongNeedle(gui->speedPointer.get(), 45)));
    EXPECT_TRUE(isNeedleRed(fast, alongNeedle(gui->enginePointer.get(), 45)));
    EXPECT_NEAR(gui->heading, 60, 0.1);
    EXPECT_EQ(gui->compassBar->headingTxt->text, "060");
    // The compass card and the map arrow turn opposite ways for the same heading: the card by +60,
    // the arrow by -60, which reads back as 300.
    EXPECT_NEAR(gui->compassHSI->gameObject().localEulerAngles().z, 60, 0.1);  // N turns left
    EXPECT_NEAR(gui->carGPS->gameObject().localEulerAngles().z, 300, 0.1);     // the arrow right
    std::printf(
        "at speed: %.1f km/h, %.0f rpm, fuel %.1f, temperature %.1f, trip %.3f km, "
        "message \"%s\"\n",
        gui->speed, gui->engine, gui->fuel, gui->temperature, gui->trip,
        gui->consoleMsg->msgTxt->text.c_str());
}

}  // namespace
}  // namespace bd
