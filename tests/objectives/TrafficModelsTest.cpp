// The traffic's car models as the traffic and the level use them: each template builds without
// a fault, carries what the traffic drives (a kinematic body, its box, its lamps) and what the
// game reacts to (a sound for ordinary cars, a siren and beacons for emergency vehicles, the
// officer's and the camera's places on the police car), stands on its wheels inside its box,
// and is drawn with its neighbours in a line-up picture (traffic_models_*.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectiveFixture.h"
#include "objectives/AICarManager.h"
#include "objectives/AICarSoundFx.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/traffic/TrafficCar.h"

namespace bd::test {
namespace {

enum class Kind { Ordinary, Police, Ambulance, FireTruck };

struct Model {
    const char* name;
    Kind kind;
    const char* sound;  // the horn of an ordinary car, the siren of an emergency vehicle
};

const std::vector<Model> kModels = {
    {"traffic/Hatchback", Kind::Ordinary, "car_horn"},
    {"traffic/Saloon", Kind::Ordinary, "car_horn"},
    {"traffic/Taxi", Kind::Ordinary, "car_horn"},
    {"traffic/Van", Kind::Ordinary, "car_horn"},
    {"traffic/DeliveryTruck", Kind::Ordinary, "truck_horn"},
    {"traffic/PoliceCar", Kind::Police, "siren_police"},
    {"traffic/Ambulance", Kind::Ambulance, "siren_ambulance"},
    {"traffic/FireTruck", Kind::FireTruck, "siren_fire"},
};

class TrafficModels : public ObjectiveFixture {
protected:
    GameObject* build(const std::string& name, Vec3 at = {0, 0, 0}, float yaw = 0) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find(name, t, problems)) << name;
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        if (!t) return nullptr;
        return world.instantiate(t, at, euler({0, yaw, 0}));
    }
};

TEST_F(TrafficModels, EachCarCarriesWhatTheTrafficAndTheGameUse) {
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        GameObject* car = build(m.name);
        ASSERT_NE(car, nullptr);
        frames(1);
        auto* body = car->getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        ASSERT_NE(car->getComponent<BoxCollider>(), nullptr);
        ASSERT_NE(car->getComponent<TrafficCar>(), nullptr);
        for (const char* lamp :
             {"Body", "HeadLights", "BrakeLights", "IndicatorLeft", "IndicatorRight"}) {
            GameObject* child = car->find(lamp);
            ASSERT_NE(child, nullptr) << lamp;
            EXPECT_NE(child->getComponent<MeshRenderer>(), nullptr) << lamp;
        }
        auto* output = car->getComponent<AudioSource>();
        ASSERT_NE(output, nullptr);
        EXPECT_FALSE(output->playOnAwake);
        EXPECT_TRUE(output->spatial) << "a car is heard from where it is";
        auto* marks = car->getComponent<AICarManager>();
        auto* fx = car->getComponent<AICarSoundFx>();
        if (m.kind == Kind::Ordinary) {
            EXPECT_EQ(marks, nullptr);
            ASSERT_NE(fx, nullptr);
            ASSERT_TRUE(output->clip);
            EXPECT_EQ(output->clip->name(), m.sound);
            // The blink lights this car's own brake lamps, no other car's.
            EXPECT_EQ(fx->brakeMaterial.get(),
                      car->getComponent<TrafficCar>()->lamp("BrakeLights"));
            EXPECT_EQ(car->find("Beacons"), nullptr);
        } else {
            EXPECT_EQ(fx, nullptr);
            ASSERT_NE(marks, nullptr);
            EXPECT_EQ(marks->isPolice, m.kind == Kind::Police);
            EXPECT_EQ(marks->isAmbulance, m.kind == Kind::Ambulance);
            EXPECT_EQ(marks->isFireTruck, m.kind == Kind::FireTruck);
            EXPECT_TRUE(marks->showEmissionAnimation);
            ASSERT_TRUE(marks->ambientSound);
            EXPECT_EQ(marks->ambientSound->name(), m.sound);
            ASSERT_NE(car->find("Beacons"), nullptr);
            EXPECT_NE(car->find("Beacons")->getComponent<MeshRenderer>(), nullptr);
        }
        EXPECT_EQ(car->find("DriverSpawn") != nullptr, m.kind == Kind::Police);
        EXPECT_EQ(car->find("PlayerSpawn") != nullptr, m.kind == Kind::Police);
        world.destroy(car);
        frames(1);
    }
}

// The box the bus hits is the car as it is drawn: the model stands on the ground and stays
// within its box but for its lamps and bumpers; only the wheels and the underside below the
// sills are left out.
TEST_F(TrafficModels, EachCarStandsOnItsWheelsInsideItsBox) {
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        GameObject* car = build(m.name, {10, 0, 20});
        ASSERT_NE(car, nullptr);
        Bounds drawn{car->position(), Vec3(0)};
        bool any = false;
        for (MeshRenderer* r : car->getComponentsInChildren<MeshRenderer>()) {
            const Bounds b = r->bounds();
            if (any) {
                drawn.encapsulate(b);
            } else {
                drawn = b;
                any = true;
            }
        }
        ASSERT_TRUE(any);
        const auto* box = car->getComponent<BoxCollider>();
        const Vec3 lo = car->position() + box->center - box->size / 2.0f;
        const Vec3 hi = car->position() + box->center + box->size / 2.0f;
        EXPECT_NEAR(drawn.min().y, 0, 0.02) << "the wheels touch the ground";
        EXPECT_LE(lo.y, 0.3f) << "the box reaches down to the sills";
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            if (axis != 1) {
                EXPECT_GE(drawn.min()[axis], lo[axis] - 0.1f);
            }
            EXPECT_LE(drawn.max()[axis], hi[axis] + 0.1f);
            // ...and the box is not much larger than the car either.
            if (axis != 1) {
                EXPECT_LE(drawn.min()[axis], lo[axis] + 0.3f);
            }
            EXPECT_GE(drawn.max()[axis], hi[axis] - 0.3f);
        }
        world.destroy(car);
        frames(1);
    }
}

OffscreenContext* offscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

// Every model side by side on a street, seen from the front left and from behind, for a look:
// each must read at a glance (the taxi's sign, the police light bar, the ambulance's cross, the
// fire engine's ladder).
TEST_F(TrafficModels, TheLineUpIsDrawn) {
    ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
    RenderWorld& rw = world.service<RenderWorld>();
    rw.setBackend(offscreen()->createBackend());
    GameObject* sky = world.createObject("Sky");
    sky->addComponent<RenderSettings>();
    GameObject* sun = world.createObject("Sun");
    sun->setRotation(euler({50, -30, 0}));
    sun->addComponent<Light>();
    GameObject* ground = world.createObject("Ground");
    auto* g = ground->addComponent<MeshRenderer>();
    g->primitive = PrimitiveKind::Plane;
    g->size = {80, 1, 80};
    g->material->baseColor = {0.24f, 0.25f, 0.27f, 1};
    float x = -17.5f;
    for (const Model& m : kModels) {
        ASSERT_NE(build(m.name, {x, 0, 0}), nullptr);
        x += 5;
    }
    GameObject* cam = world.createObject("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->fieldOfView = 45;
    frames(2);
    struct View {
        const char* png;
        Vec3 from;
        int w, h;
    };
    for (const View& v : {View{"traffic_models_front.png", {-4, 8, 31}, 1280, 720},
                          View{"traffic_models_back.png", {4, 8, -31}, 1280, 720},
                          View{"traffic_models_front_phone.png", {-4, 8, 31}, 2340, 1080},
                          View{"traffic_models_front_tablet.png", {-4, 8, 31}, 1024, 768}}) {
        cam->setPosition(v.from);
        cam->lookAt({0, 1, 0});
        frames(1);
        rw.drawFrame(v.w, v.h, nullptr);
        Image img;
        ASSERT_TRUE(rw.readScreen(img));
        EXPECT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + v.png, img));
    }
}

}  // namespace
}  // namespace bd::test
