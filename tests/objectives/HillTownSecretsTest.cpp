// The hill town's own secrets: one of each kind, each named for the town (the names are save
// keys, unique across every level), each standing free on the ground where a bus can drive
// into its zone, on the slope or on the level.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/CityFixture.h"
#include "objectives/Secret.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace bd::test {
namespace {

class HillTownSecrets : public CityFixture {};

TEST_F(HillTownSecrets, OneOfEachKindStandsFreeOnTheGroundWhereABusCanReachIt) {
    loadCity(0, 1, true, 31);
    ASSERT_EQ(SceneManager::activeSceneName(), "City3");
    int kinds[3] = {0, 0, 0};
    for (Secret* s : world.findObjectsOfType<Secret>()) {
        const GameObject& o = s->gameObject();
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(o.name.starts_with("City3")) << "names carry the town, unique across levels";
        kinds[static_cast<int>(s->secretType)] += 1;
        // A box of the bus's width swept down from the height of the tallest bus (a shed's
        // roof above that is no bar) onto the secret's place: the first solid thing it meets
        // is the ground, a street or a yard, within a kerb's height of the secret.
        const Vec3 top = o.position() + Vec3(0, 5, 0);
        RaycastHit first;
        first.distance = 1e9f;
        for (const RaycastHit& h :
             Physics::boxCastAll(top, {1.5f, 0.5f, 1.5f}, {0, -1, 0}, Quat(1, 0, 0, 0), 20)) {
            if (h.collider && h.collider->isTrigger) continue;
            if (h.distance < first.distance) first = h;
        }
        ASSERT_NE(first.collider, nullptr);
        EXPECT_LT(std::fabs(o.position().y - first.point.y), 0.25f)
            << "on the ground, met " << first.gameObject->path();
    }
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 1);
}

}  // namespace
}  // namespace bd::test
