// What level designers write: renderer, camera and material fields in scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"

namespace bd {
namespace {

// Collects faults with the JSON path they were found at.
class Reader : public ReadContext {
public:
    // Segments bring their own punctuation, such as ".parts" or "[0]", because error() joins them
    // without a separator. A push needs its matching pop, or later faults would be reported under
    // the wrong path.
    void pushPath(std::string s) override { path_.push_back(std::move(s)); }
    void popPath() override { path_.pop_back(); }
    // Records the fault and returns, so one read can gather several mistakes. A fault in a nested
    // part comes out as ".parts[0].colour: unknown field".
    void error(const std::string& reason) override {
        std::string p;
        for (const auto& s : path_) p += s;
        errors.push_back(p + ": " + reason);
    }
    // Object references and templates play no part in these tests, so references are dropped and
    // the lookup below finds nothing.
    void resolveObject(const std::string&,
                       std::function<bool(GameObject*, std::string&)>) override {}
    bool findTemplate(const std::string&, Template&) override { return false; }

    // Reads every key of `fields` into the component through its registered description.
    void read(Component& c, const Json& fields) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            pushPath("." + it.key());
            const FieldInfo* f = c.type().findField(it.key());
            if (f) {
                // The field works on the address that fromComponent() gives for the component's
                // own type, not on the base class pointer. Faults in the value come back through
                // this same reader, under the path just pushed.
                f->read(c.type().fromComponent(&c), it.value(), *this);
            } else {
                error("unknown field");
            }
            popPath();
        }
    }

    std::vector<std::string> errors;

private:
    std::vector<std::string> path_;
};

class SceneData : public ::testing::Test {
protected:
    // Types must be registered before a field can be looked up. Named materials live outside the
    // world, so they are cleared to keep one test's names from reaching the next.
    void SetUp() override {
        registerRenderTypes();
        MaterialLibrary::clear();
    }
    World world;
    Reader reader;
};

TEST_F(SceneData, ComponentsAreRegisteredByName) {
    for (const char* n : {"Camera", "MeshRenderer", "Light", "ParticleEffect", "RenderSettings"}) {
        const TypeInfo* t = Registry::find(n);
        // Stops the test on a missing type, since the pointer is used on the next line.
        ASSERT_NE(t, nullptr) << n;
        EXPECT_TRUE(t->create) << n;
    }
    EXPECT_TRUE(Registry::find("Camera")->findField("fieldOfView"));
    EXPECT_TRUE(Registry::find("Camera")->findField("farClipPlane"));
    EXPECT_TRUE(Registry::find("Camera")->findField("orthographicSize"));
    EXPECT_TRUE(Registry::find("ParticleEffect")->findOp("Play"));
}

TEST_F(SceneData, ARendererIsBuiltFromShapesAndNamedMaterials) {
    auto* r = world.createObject("Stop")->addComponent<MeshRenderer>();
    auto* lamp = world.createObject("Lamp")->addComponent<MeshRenderer>();
    // BrakeLight is used here before the lamp's data describes it. The name alone yields the
    // shared material, and the later read fills that same object in.
    reader.read(*r, Json::parse(R"({
        "primitive": "wedge", "size": [4, 1, 2], "isStatic": true,
        "material": {"color": [0.2, 0.4, 0.6]},
        "parts": [
            {"primitive": "cylinder", "size": [0.1, 2, 0.1], "position": [0, 1, 0]},
            {"primitive": "roundedBox", "size": [3, 0.2, 1], "roundness": 0.05,
             "rotation": [0, 0, 10], "material": "BrakeLight"}
        ]})"));
    reader.read(*lamp, Json::parse(R"({"material":
        {"name": "BrakeLight", "color": "#800000", "emission": true, "emissionColor": [1, 0, 0]}})"));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();

    EXPECT_EQ(r->primitive, PrimitiveKind::Wedge);
    EXPECT_EQ(r->size, Vec3(4, 1, 2));
    EXPECT_TRUE(r->isStatic);
    EXPECT_FLOAT_EQ(r->material->baseColor.g, 0.4f);
    ASSERT_EQ(r->parts.size(), 2u);
    EXPECT_EQ(r->parts[0].primitive, PrimitiveKind::Cylinder);
    EXPECT_EQ(r->parts[0].material, nullptr) << "a part without a material uses the renderer's";
    EXPECT_EQ(r->parts[1].rotation, Vec3(0, 0, 10));
    // One name, one material: switching its emission lights both renderers.
    EXPECT_EQ(r->parts[1].material, lamp->material);
    EXPECT_TRUE(lamp->material->emission);
    // The hex pair 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(lamp->material->baseColor.r, 128 / 255.0f, 1e-3f);
}

TEST_F(SceneData, MistakesAreReportedWithTheirPath) {
    auto* r = world.createObject("Bad")->addComponent<MeshRenderer>();
    auto* cam = world.createObject("Cam")->addComponent<Camera>();
    reader.read(*r, Json::parse(R"({"primitive": "cube", "material": 5,
                                    "parts": [{"primitive": "box", "colour": [1, 0, 0]}]})"));
    reader.read(*cam, Json::parse(R"({"clearFlags": "skybox"})"));
    // One fault each for the primitive, the material, the part's colour and the clear flags. The
    // exact count also shows that the valid "box" in the part raises none.
    ASSERT_EQ(reader.errors.size(), 4u);
    // Searches all the messages, so the test does not depend on the order in which keys are read.
    auto reported = [&](const std::string& text) {
        for (const std::string& e : reader.errors) {
            if (e.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(reported(".primitive: unknown primitive \"cube\""));
    EXPECT_TRUE(reported(".material: expected a material name or an object"));
    EXPECT_TRUE(reported(".parts[0].colour: unknown field"));
    EXPECT_TRUE(reported(".clearFlags: expected \"sky\", \"solidColor\" or \"depthOnly\""));
    // The faulty values left the defaults in place.
    EXPECT_EQ(r->primitive, PrimitiveKind::Box);
    EXPECT_NE(r->material, nullptr);
    EXPECT_EQ(cam->clearFlags, CameraClear::Sky);
}

TEST_F(SceneData, SceneChangeForgetsNamedMaterials) {
    auto first = MaterialLibrary::named("Glass");
    EXPECT_EQ(MaterialLibrary::named("Glass"), first);
    // Asks for the render world first, so that the world has it when it is cleared.
    world.service<RenderWorld>();
    world.clear();
    // The old material is still held by first, so a new one cannot turn up at the same address and
    // pass for it.
    EXPECT_NE(MaterialLibrary::named("Glass"), first);
}

TEST(ParticleEffects, PlayEmitsStopLetsThePuffsFadeOut) {
    World world;
    auto* fx = world.createObject("Dust")->addComponent<ParticleEffect>();
    fx->rate = 100;
    fx->lifetime = 0.5f;
    EXPECT_FALSE(fx->isPlaying());
    world.runFrame(0.1);
    EXPECT_TRUE(fx->particles().empty()) << "nothing before play";

    fx->play();
    // Ten steps of 0.02 s make 0.2 s, shorter than the 0.5 s lifetime, so no puff has expired when
    // they are counted. The tolerance of one allows for rounding in the emission.
    for (int i = 0; i < 10; ++i) world.runFrame(0.02);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_NEAR(static_cast<double>(fx->particles().size()), 20, 1) << "100 a second for 0.2 s";

    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->isAlive()) << "the puffs already out remain for a while";
    // 40 steps make 0.8 s, longer than the lifetime of even the last puff emitted.
    for (int i = 0; i < 40; ++i) world.runFrame(0.02);
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isAlive());
}

TEST(ParticleEffects, CountIsCappedAndMotionFollowsTheObject) {
    World world;
    GameObject* o = world.createObject("Exhaust");
    o->setPosition({5, 1, 0});
    o->setForward({1, 0, 0});
    auto* fx = o->addComponent<ParticleEffect>();
    // Half a second at this rate would give 500 particles. With a lifetime of 10 s none expire
    // during the run, so the cap of 50 alone decides the count.
    fx->rate = 1000;
    fx->lifetime = 10;
    // Without spread the velocity has no sideways part, which lets the test expect a y of zero.
    fx->spread = 0;
    fx->maxParticles = 50;
    fx->play();
    for (int i = 0; i < 10; ++i) world.runFrame(0.05);
    EXPECT_EQ(fx->particles().size(), 50u);
    for (const auto& p : fx->particles()) {
        EXPECT_GT(p.velocity.x, 0) << "leaves along the object's +z (here world +x)";
        EXPECT_NEAR(p.velocity.y, 0, 1e-3f);
        EXPECT_GE(p.position.x, 5 - 1e-3f);
    }
}

TEST(ParticleEffects, SameStartSameParticles) {
    // Each run gets a world of its own, so nothing carries over. The positions are compared
    // exactly, so any randomness has to start from the same state in both.
    auto run = [] {
        World world;
        auto* fx = world.createObject("Dust")->addComponent<ParticleEffect>();
        fx->play();
        for (int i = 0; i < 30; ++i) world.runFrame(1.0 / 60);
        std::vector<float> xs;
        for (const auto& p : fx->particles()) xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace bd
