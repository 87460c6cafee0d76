// The game's own templates as the ear meets them: a traffic car's horn or siren is heard from
// where the car is, seen from the camera, while the buses' sounds (engine, tyres, doors, the
// passengers' murmur) stay as they are, wherever the bus drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/AICarManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/scene/TemplateLibrary.h"
#include "support/GameTestProcess.h"

namespace bd::test {
namespace {

class WorldSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGameTestProcess("level");
        camera = world.createObject("Main Camera");
        camera->tag = "MainCamera";
    }

    GameObject* instantiate(const std::string& name, const Vec3& at) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find(name, t, problems))
            << (problems.empty() ? name : problems.front().text());
        GameObject* o = world.instantiate(t);
        if (o) o->setPosition(at);
        return o;
    }

    std::vector<AudioSource*> sourcesOf(const std::string& name) {
        GameObject* o = instantiate(name, {0, 0, 300});
        if (!o) return {};
        std::vector<AudioSource*> out = o->getComponentsInChildren<AudioSource>(true);
        world.destroy(o);
        return out;
    }

    World world;
    GameObject* camera = nullptr;
};

// The siren of a police car 24 m behind the camera, and of an ambulance 5 m to its right, as
// their emergency component sounds it.
TEST_F(WorldSoundsTest, ASirenBehindSoundsBehindAndQuieterThanOneAlongside) {
    const auto sound = [&](const char* model, const Vec3& at) {
        GameObject* car = instantiate(model, at);
        ASSERT_NE(car, nullptr);
        auto* output = car->getComponent<AudioSource>();
        auto* emergency = car->getComponent<AICarManager>();
        ASSERT_TRUE(output && emergency && emergency->ambientSound) << model;
        output->playOneShot(emergency->ambientSound);
    };
    sound("traffic/PoliceCar", {0, 0, -24});
    sound("traffic/Ambulance", {5, 0, 0});
    world.runFrame(0.02);
    VoicePlacement behind{-1, -1, -1}, alongside{-1, -1, -1};
    for (const PlayingVoice& v : world.service<AudioSystem>().mixer().playing()) {
        if (v.clip == "siren_police") behind = v.placement;
        if (v.clip == "siren_ambulance") alongside = v.placement;
    }
    ASSERT_GE(behind.left, 0) << "the police siren is not playing";
    ASSERT_GE(alongside.left, 0) << "the ambulance siren is not playing";
    EXPECT_GT(alongside.right, 2 * alongside.left) << "heard on the right";
    EXPECT_FLOAT_EQ(behind.left, behind.right) << "heard in the middle";
    EXPECT_GT(behind.muffle, 0.9f) << "and from behind";
    EXPECT_GT(behind.left, 0.0f);
    EXPECT_LT(behind.right, alongside.left) << "quieter than either ear hears the one alongside";
}

TEST_F(WorldSoundsTest, EveryCarIsHeardFromWhereItIsAndEveryBusAsItWas) {
    for (const char* model : {"Hatchback", "Saloon", "Taxi", "Van", "DeliveryTruck", "PoliceCar",
                              "Ambulance", "FireTruck"}) {
        SCOPED_TRACE(model);
        const std::vector<AudioSource*> sources = sourcesOf(std::string("traffic/") + model);
        EXPECT_FALSE(sources.empty());
        for (AudioSource* s : sources) {
            EXPECT_TRUE(s->spatial);
            EXPECT_LT(s->minDistance, s->maxDistance);
            EXPECT_GE(s->maxDistance, 25) << "a siren sounds for a bus up to 25 m away";
        }
    }
    for (int bus = 0; bus < 5; ++bus) {
        SCOPED_TRACE(bus);
        const std::vector<AudioSource*> sources = sourcesOf("buses/Bus" + std::to_string(bus));
        EXPECT_FALSE(sources.empty());
        for (AudioSource* s : sources) EXPECT_FALSE(s->spatial) << s->gameObject().path();
    }
}

}  // namespace
}  // namespace bd::test
