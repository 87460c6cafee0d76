// Pictures of a secret in the first city, drawn by the offscreen renderer and written next to
// the test programs for a look (secret_*.png): the glowing coin on the street ahead of the
// bus, and the message once the bus has driven into it, at 16:9, 20:9 and 4:3. A missing
// offscreen OpenGL context is a failure. Also the city's own secrets and where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "hud/CityPicturesFixture.h"
#include "objectives/Secret.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd::test {
namespace {

class SecretPictures : public CityPicturesFixture {
protected:
    // A coin secret from the template `ahead` metres in front of the bus, on the ground.
    Secret* secretAhead(float ahead) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("objectives/Secret", t, problems));
        if (!t) return nullptr;
        const GameObject& b = bus->gameObject();
        Vec3 at = b.position() + b.forward() * ahead;
        RaycastHit ground;
        if (Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), ground, 20)) at.y = ground.point.y;
        GameObject* o = world.instantiate(t, at, b.rotation());
        o->name = "PictureCoins";
        auto* s = o->getComponent<Secret>();
        s->amountInt = 50;
        return s;
    }

    // Mean colour (0..1 per channel) of the pixels around where `point` is drawn; r < 0 when
    // it is off the picture.
    Color colourAt(const Image& img, const Vec3& point) {
        const Vec3 s = Camera::main()->worldToScreenPoint(point, img.width, img.height);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= img.width || s.y >= img.height)
            return {-1, -1, -1, 1};
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = int(s.y) - 2; y <= int(s.y) + 2; ++y)
            for (int x = int(s.x) - 2; x <= int(s.x) + 2; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const std::uint8_t* p = img.pixel(x, y);
                for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
                ++n;
            }
        if (!n) return {-1, -1, -1, 1};
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
    }
};

TEST_F(SecretPictures, AGlowingCoinAheadAndTheMessageOnceTheBusHasIt) {
    Secret* s = secretAhead(26);
    ASSERT_NE(s, nullptr);
    const Vec3 coin = s->gameObject().find("Coin")->position();
    // At the top of its glow (0.4 s into the 0.8 s wave) the coin shows golden.
    for (int i = 0; i < 120 && std::fabs(std::fmod(Time::time(), 0.8f) - 0.4f) > 0.02f; ++i)
        frame();
    const Image img = shoot("secret_16x9.png", 1280, 720);
    const Color c = colourAt(img, coin);
    ASSERT_GE(c.r, 0) << "the coin is in the picture";
    EXPECT_GT(c.r, 0.6f) << "golden";
    EXPECT_GT(c.r, c.b + 0.3f) << "golden, not white";
    shoot("secret_20x9.png", 2400, 1080);
    shoot("secret_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);

    Ref<GameObject> obj = &s->gameObject();
    key("W", true);
    for (int i = 0; i < 60 * 8 && obj; ++i) frame();
    key("W", false);
    ASSERT_FALSE(obj) << "the bus drove into the secret and collected it";
    EXPECT_EQ(level->earnedCoins, 50);
    GameObject* line = level->getCanvas()->find("Feedback/Text");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getComponent<Text>()->text, "You got 50 coins. Finish the level to claim.");
    shoot("secret_found_16x9.png", 1280, 720);
    shoot("secret_found_20x9.png", 2400, 1080);
    shoot("secret_found_4x3.png", 2048, 1536);
    Screen::setSize(1280, 720);
}

// A city's own secrets: one of each kind, each named for its city (names are unique across
// every level), each standing free where a bus can drive into its zone (nothing solid above the
// ground in a bus-wide box over it), and none yet found by a fresh player.
void expectOneOfEachKindStandingFree(World& world, const std::string& city) {
    int kinds[3] = {0, 0, 0};
    for (Secret* s : world.findObjectsOfType<Secret>()) {
        const GameObject& o = s->gameObject();
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(o.name.starts_with(city)) << "names carry the city, unique across levels";
        kinds[static_cast<int>(s->secretType)] += 1;
        // A box of the bus's width and height swept down onto the secret's place: the first
        // solid thing it meets is the street or the pavement.
        const Vec3 top = o.position() + Vec3(0, 12, 0);
        RaycastHit first;
        first.distance = 1e9f;
        for (const RaycastHit& h :
             Physics::boxCastAll(top, {1.5f, 0.5f, 1.5f}, {0, -1, 0}, Quat(1, 0, 0, 0), 20)) {
            if (h.collider && h.collider->isTrigger) continue;
            if (h.distance < first.distance) first = h;
        }
        ASSERT_NE(first.collider, nullptr);
        EXPECT_LT(first.point.y, 0.25f) << "met " << first.gameObject->path();
        EXPECT_LT(std::fabs(o.position().y - first.point.y), 0.1f) << "on the ground";
    }
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], 1);
}

class CitySecrets : public CityFixture {};

TEST_F(CitySecrets, OneOfEachKindStandsFreeWhereABusCanReachIt) {
    loadCity();
    expectOneOfEachKindStandingFree(world, "City1");
}

TEST_F(CitySecrets, TheHarboursOneOfEachKindStandsFreeWhereABusCanReachIt) {
    loadCity(0, 1, true, 16);
    ASSERT_EQ(world.service<SceneManager>().name(), "City2");
    expectOneOfEachKindStandingFree(world, "City2");
}

}  // namespace
}  // namespace bd::test
