// The dashboard map's marks for stops with waiting passengers, in the first city with the real
// bus, its dashboard panel and the level canvas: a mark for each stop where people wait, placed
// where the map shows the stop, counting down as they board and gone once they have.
#include <gtest/gtest.h>

#include <set>

#include "hud/CityFixture.h"
#include "hud/MapStopMarks.h"
#include "objectives/BusStop.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace bd::test {
namespace {

class MapStopMarksTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        loadCity();
        GameObject* node = gui->gameObject().find("Canvas/Dashboard/MapPanel/StopMarks");
        ASSERT_NE(node, nullptr);
        marks = node->getComponent<MapStopMarks>();
        ASSERT_NE(marks, nullptr);
        for (BusStop* s : world.findObjectsOfType<BusStop>()) {
            if (s->gameObject().name == "MarketStop") market = s;
        }
        ASSERT_NE(market, nullptr);
    }

    // The bus stands on the market street's lane, `east` metres east of the market stop.
    void standBeside(float east) {
        GameObject& b = bus->gameObject();
        b.setPositionAndRotation({50 + east, b.position().y + 0.3f, -3.25f},
                                 Quat(Vec3{0, glm::radians(90.0f), 0}));
        b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
        b.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 0});
        run(1.5);
    }

    GameObject* markOf(const BusStop* stop) const {
        const auto stops = world.findObjectsOfType<BusStop>(true);
        for (std::size_t i = 0; i < stops.size() && i < marks->marks.size(); ++i)
            if (stops[i] == stop) return marks->marks[i].get();
        return nullptr;
    }

    // Every stop has its mark exactly while passengers wait there.
    void expectMarksFollowWaiting(const char* when) {
        for (BusStop* s : world.findObjectsOfType<BusStop>(true)) {
            GameObject* mark = markOf(s);
            ASSERT_NE(mark, nullptr) << s->gameObject().name;
            EXPECT_EQ(mark->activeInHierarchy(), MapStopMarks::waitingAt(*s) > 0)
                << s->gameObject().name << " " << when;
        }
    }

    std::string countOf(GameObject* mark) const {
        return mark->find("Count")->getComponent<Text>()->text;
    }

    MapStopMarks* marks = nullptr;
    BusStop* market = nullptr;
};

TEST_F(MapStopMarksTest, MarksTheStopsWherePassengersWaitWhereTheMapShowsThem) {
    standBeside(12);
    ASSERT_EQ(MapStopMarks::waitingAt(*market), BusStop::kLevelOnePassengers);
    expectMarksFollowWaiting("once the stops near the bus have filled");

    // The stop lies 12 m west of the bus, on a map 30 m from its centre to its top: a little
    // left of the middle, at full strength.
    GameObject* mark = markOf(market);
    ASSERT_TRUE(mark->activeInHierarchy());
    const Vec2 at = mark->getComponent<RectTransform>()->anchoredPosition;
    const float halfWidth = marks->getComponent<RectTransform>()->size().x / 2;
    EXPECT_NEAR(at.x, -halfWidth * 12 / 30, halfWidth * 0.05f);
    EXPECT_LT(std::abs(at.y), halfWidth * 0.15f);
    EXPECT_FLOAT_EQ(mark->getComponent<UiImage>()->color.a, 1.0f);
    EXPECT_EQ(countOf(mark), "5");

    // A filled stop beyond the map's edge keeps a faint mark on the edge, toward it.
    int beyond = 0;
    for (BusStop* s : world.findObjectsOfType<BusStop>(true)) {
        if (MapStopMarks::waitingAt(*s) == 0) continue;
        const Vec3 d = s->gameObject().position() - bus->gameObject().position();
        if (std::abs(d.x) < 40 && std::abs(d.z) < 40) continue;
        GameObject* far = markOf(s);
        const Vec2 p = far->getComponent<RectTransform>()->anchoredPosition;
        EXPECT_GT(std::max(std::abs(p.x), std::abs(p.y)), halfWidth * 0.85f)
            << s->gameObject().name;
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.y)), halfWidth) << s->gameObject().name;
        EXPECT_LT(far->getComponent<UiImage>()->color.a, 1.0f) << s->gameObject().name;
        EXPECT_EQ(p.x > 0, d.x > 0) << s->gameObject().name;
        ++beyond;
    }
    EXPECT_GT(beyond, 0) << "the town hall and station stops fill too, beyond the map";
}

TEST_F(MapStopMarksTest, TheMarkCountsDownAsPassengersBoardAndGoesOnceTheyHave) {
    standBeside(0);  // in the stop's zone: the doors open and the passengers come
    ASSERT_TRUE(level->loadingPassengers) << "the standing bus opens its doors";
    GameObject* mark = markOf(market);
    std::set<std::string> counts;
    for (int i = 0; i < 60 * 10 && MapStopMarks::waitingAt(*market) > 0; ++i) {
        ASSERT_TRUE(mark->activeInHierarchy());
        EXPECT_EQ(countOf(mark), std::to_string(MapStopMarks::waitingAt(*market)));
        counts.insert(countOf(mark));
        frame();
    }
    EXPECT_GE(counts.size(), 3u) << "the count follows each boarding";
    EXPECT_EQ(MapStopMarks::waitingAt(*market), 0);
    frame();
    EXPECT_FALSE(mark->activeInHierarchy()) << "the served stop's mark is gone";
    expectMarksFollowWaiting("after the market stop is served");
}

}  // namespace
}  // namespace bd::test
