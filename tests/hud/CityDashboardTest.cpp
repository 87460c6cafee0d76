// The dashboard on the real buses in the first city: the lamps as the panel template builds
// them, the units it shows, and its engine model against each bus's own top speed.
#include <algorithm>
#include <memory>
#include <vector>

#include "CityFixture.h"
#include "hud/GaugeArt.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"

namespace bd::test {
namespace {

class CityDashboardTest : public CityFixture {
protected:
    float lampAlpha(const std::string& lamp) {
        GameObject* o = gui->gameObject().find("Canvas/Dashboard/Cluster/Lamps/" + lamp);
        UiImage* img = o ? o->getComponent<UiImage>() : nullptr;
        return img && o->activeInHierarchy() ? img->color.a : -1;
    }
};

TEST_F(CityDashboardTest, TheIndicatorLampsBlinkWhileOn) {
    loadCity();
    run(0.5);  // the dashboard's start-up wait is over
    for (const char* lamp : {"Left", "Right"}) {
        if (std::string(lamp) == "Left") {
            gui->openLeftSignal();
        } else {
            gui->openRightSignal();
        }
        frame();
        // Two seconds of the lamp: it goes dark and bright again, about three times.
        int darkSpells = 0;
        bool dark = false;
        float lo = 1, hi = 0;
        for (int i = 0; i < 120; ++i) {
            frame();
            const float a = lampAlpha(lamp);
            ASSERT_GE(a, 0) << lamp << " lamp is shown";
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            if (!dark && a < 0.3f) ++darkSpells;
            dark = a < 0.3f;
        }
        EXPECT_GT(hi, 0.9f) << lamp;
        EXPECT_LT(lo, 0.2f) << lamp;
        EXPECT_GE(darkSpells, 2) << lamp;
        EXPECT_LE(darkSpells, 4) << lamp;
    }
    gui->closeRightSignal();
    frame();
    EXPECT_LT(lampAlpha("Left"), 0);
    EXPECT_LT(lampAlpha("Right"), 0);
}

// The headlamp material every bus template's body draws its two front lamps with.
std::vector<std::shared_ptr<Material>> headlamps(GameObject& bus) {
    std::vector<std::shared_ptr<Material>> found;
    for (MeshRenderer* r : bus.getComponentsInChildren<MeshRenderer>(true))
        for (const ModelPart& part : r->parts)
            if (part.material && part.material->name == "BusHeadLight")
                found.push_back(part.material);
    return found;
}

class EachBusTest : public CityDashboardTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachBusTest, TheLightsKeySwitchesTheHeadlampsWithTheDashboardLamp) {
    loadCity(GetParam());
    run(0.5);
    const auto lamps = headlamps(bus->gameObject());
    ASSERT_EQ(lamps.size(), 2u) << "the bus's two headlamps";
    GameObject* symbol = gui->gameObject().find("Canvas/Dashboard/Cluster/Lamps/Headlight");
    ASSERT_NE(symbol, nullptr);
    auto shining = [&] { return lamps[0]->isEmissionEnabled() && lamps[1]->isEmissionEnabled(); };
    EXPECT_FALSE(shining()) << "the lights start off";
    tap("F");
    EXPECT_TRUE(gui->lampIsOn);
    EXPECT_TRUE(symbol->activeInHierarchy());
    EXPECT_TRUE(shining());
    tap("F");
    EXPECT_FALSE(symbol->activeInHierarchy());
    EXPECT_FALSE(lamps[0]->isEmissionEnabled());
}

// Each bus held at its top speed (as far over as the drive model lets it go, without the
// torque boost) for three minutes: its revolutions stay below the critical ones and the
// engine does not overheat.
TEST_P(EachBusTest, TopSpeedKeepsTheEngineBelowItsCriticalRevolutions) {
    loadCity(GetParam());
    const float topSpeed = bus->maxSpeed * 1.01f;
    gui->autoSpeed = false;
    gui->speedTarget = topSpeed;
    float highest = 0;
    for (int i = 0; i < 180 * 60; ++i) {
        frame();
        highest = std::max(highest, gui->engine);
        ASSERT_FALSE(gui->temperatureIsOn)
            << bus->gameObject().name << " overheats after " << i / 60.0 << " s at " << topSpeed;
    }
    EXPECT_NEAR(gui->speed, topSpeed, 0.5f);
    EXPECT_LT(highest, gui->criticalEngine) << bus->gameObject().name;
    EXPECT_GT(highest, gui->idleEngine * 4) << "the engine turns fast at top speed";
}

INSTANTIATE_TEST_SUITE_P(Buses, EachBusTest, ::testing::Range(0, 5));

TEST_F(CityDashboardTest, TheUnitTextsAndTheSpeedDialFollowTheChosenUnit) {
    struct Case {
        int display;
        const char *speedUnit, *odometerUnit, *tripLabel;
        float fullScale;
    };
    for (Case c : {Case{1, "km/h", "km", "TRIP m", 160}, Case{2, "mph", "mi", "TRIP ft", 99.36f}}) {
        SCOPED_TRACE(c.speedUnit);
        loadCity(0, c.display);
        EXPECT_EQ(panelText("Canvas/Dashboard/Cluster/Speedometer/Unit"), c.speedUnit);
        EXPECT_EQ(panelText("Canvas/Dashboard/Cluster/Odometer/Unit"), c.odometerUnit);
        EXPECT_EQ(panelText("Canvas/Dashboard/DataConsole/TripLabel"), c.tripLabel);
        EXPECT_EQ(panelText("Canvas/Dashboard/Cluster/RevCounter/Unit"), "rpm");
        EXPECT_NEAR(gui->maxSpeed, c.fullScale, 0.01f);
        // The dial is painted for the unit: it ends where the needle's full scale is.
        GaugeArt* dial = gui->gameObject()
                             .find("Canvas/Dashboard/Cluster/Speedometer")
                             ->getComponent<GaugeArt>();
        EXPECT_NEAR(dial->maxValue, gui->maxSpeed, 0.01f);
        EXPECT_EQ(dial->majorStep, c.display == 1 ? 20 : 10);
        world.clear();
    }
}

// The player changes the unit in the settings while driving: the panel follows at once and
// the trip goes on in the new unit.
TEST_F(CityDashboardTest, ChangingTheUnitWhileDrivingKeepsTheTrip) {
    loadCity(0, 1);
    key("W", true);
    run(6);
    const float metres = gui->trip;
    EXPECT_GT(metres, 10);
    bus->OnSpeedDisplayChanged(2);
    frame();
    EXPECT_EQ(panelText("Canvas/Dashboard/Cluster/Speedometer/Unit"), "mph");
    EXPECT_NEAR(gui->maxSpeed, 160 * 0.621f, 0.01f);  // the starter bus's dial
    EXPECT_NEAR(gui->trip, metres * 3.28084f, metres * 0.1f);
}

// The same drive in both units: speed ÷ full scale is the same, so the revolutions, the fuel
// use and the temperature are too; the trip text counts metres (or feet), not whole kilometres.
TEST_F(CityDashboardTest, TheEngineRunsTheSameInBothUnits) {
    struct Reading {
        float engine, fuelUsed, temperature, trip;
        std::string tripText;
    };
    auto drive = [&](int display) {
        loadCity(0, display);
        const float fuelBefore = gui->fuelTarget;
        key("W", true);
        run(8);
        Reading r{gui->engine, fuelBefore - gui->fuelTarget, gui->temperature, gui->trip,
                  panelText("Canvas/Dashboard/DataConsole/TripValue")};
        world.clear();
        return r;
    };
    const Reading kmh = drive(1);
    const Reading mph = drive(2);
    EXPECT_GT(kmh.engine, 1500);
    EXPECT_NEAR(mph.engine, kmh.engine, kmh.engine * 0.01f);
    EXPECT_GT(kmh.fuelUsed, 0);
    EXPECT_NEAR(mph.fuelUsed, kmh.fuelUsed, kmh.fuelUsed * 0.01f);
    EXPECT_NEAR(mph.temperature, kmh.temperature, 0.5f);
    EXPECT_GT(kmh.trip, 20);
    // A process's first drive in the city runs a little apart from the later ones; the
    // tolerance is wide enough for that and far below the gap a wrong unit makes.
    EXPECT_NEAR(mph.trip, kmh.trip * 3.28084f, kmh.trip * 3.28084f * 0.03f);
    EXPECT_GT(std::stoi(kmh.tripText), 20) << kmh.tripText;
    EXPECT_NEAR(std::stof(kmh.tripText), kmh.trip, 1);
}

}  // namespace
}  // namespace bd::test
