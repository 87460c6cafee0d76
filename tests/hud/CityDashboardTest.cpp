// The dashboard on the real buses in the first city: the lamps as the panel template builds
// them, the units it shows, and its engine model against each bus's own top speed.
#include <algorithm>
#include <memory>
#include <vector>

#include "CityFixture.h"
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

INSTANTIATE_TEST_SUITE_P(Buses, EachBusTest, ::testing::Range(0, 5));

}  // namespace
}  // namespace bd::test
