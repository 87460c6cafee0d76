// The harbour's bus stops as the level builds them: every stop has its seventeen places for
// passengers and its three people waiting for another line, all standing on the pavement with
// nothing solid where they stand, the people back from the kerb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/CityFixture.h"
#include "objectives/AIPeople.h"
#include "objectives/BusStop.h"
#include "objectives/PassengerSpawnPoint.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace bd::test {
namespace {

class HarbourStops : public CityFixture {};

// The height of the first solid thing a small box swept down onto `at` meets, other than `self`.
float groundUnder(const Vec3& at, const GameObject* self, std::string& what) {
    const Vec3 top = at + Vec3(0, 6, 0);
    RaycastHit first;
    first.distance = 1e9f;
    for (const RaycastHit& h :
         Physics::boxCastAll(top, {0.3f, 0.2f, 0.3f}, {0, -1, 0}, Quat(1, 0, 0, 0), 10)) {
        if (!h.collider || h.collider->isTrigger || h.gameObject == self) continue;
        if (h.distance < first.distance) first = h;
    }
    if (!first.collider) return -1e9f;
    what = first.gameObject->path();
    return first.point.y;
}

TEST_F(HarbourStops, EveryStopsPlacesAndPeopleStandOnThePavement) {
    loadCity(0, 1, true, 16);
    ASSERT_EQ(world.service<SceneManager>().name(), "City2");
    const std::vector<BusStop*> stops = world.findObjectsOfType<BusStop>();
    ASSERT_EQ(stops.size(), 20u);
    for (BusStop* s : stops) {
        SCOPED_TRACE(s->gameObject().name);
        const std::vector<PassengerSpawnPoint*> places = s->spawnPoints();
        EXPECT_EQ(places.size(), 17u);
        for (PassengerSpawnPoint* p : places) {
            std::string what;
            const float y = groundUnder(p->gameObject().position(), nullptr, what);
            EXPECT_NEAR(y, 0.15f, 0.03f) << p->gameObject().name << " over " << what;
        }
        GameObject* waiting = s->gameObject().find("Waiting");
        ASSERT_NE(waiting, nullptr);
        int people = 0;
        for (GameObject* o : waiting->children()) {
            if (!o->getComponent<AIPeople>()) continue;
            ++people;
            EXPECT_LT(s->gameObject().inverseTransformPoint(o->position()).z, -1.5f) << o->name;
            std::string what;
            const float y = groundUnder(o->position(), o, what);
            EXPECT_NEAR(y, 0.15f, 0.03f) << o->name << " over " << what;
        }
        EXPECT_EQ(people, 3);
    }
}

}  // namespace
}  // namespace bd::test
