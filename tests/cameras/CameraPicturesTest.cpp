// Pictures of the five camera views on the city bus and of the five buses side by side,
// drawn on the offscreen renderer and written next to the test program for a look. The
// checks are coarse: the bus's paint fills a fair part of every outside view.
#include <filesystem>

#include "../vehicle/BusFixture.h"
#include "cameras/DriftCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"

namespace bd::test {
namespace {

OffscreenContext* offscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

// Share of the picture's pixels that pass `test` (r, g, b in 0..255), lit or in shade.
template <class Test>
float shareOf(const Image& img, Test test) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            n += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
        }
    }
    return float(n) / float(img.width * img.height);
}

bool cityBusRed(int r, int g, int b) {
    return r > 50 && r > 2 * g && r > 2 * b;
}
bool schoolBusYellow(int r, int g, int b) {
    return r > 120 && g > 80 && b * 3 < g;
}
bool articulatedGreen(int r, int g, int b) {
    return g > 40 && g > 1.6 * r && g > 1.4 * b;  // not the grass, which is greyer
}

class Pictures : public BusFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        BusFixture::SetUp();
        world.service<RenderWorld>().setBackend(offscreen()->createBackend());
        GameObject* sky = world.createObject("Sky");
        auto* settings = sky->addComponent<RenderSettings>();
        settings->skyColor = Color::rgb(0.56f, 0.77f, 0.93f);
        settings->ambientColor = Color::rgb(0.38f, 0.4f, 0.46f);
        GameObject* sun = world.createObject("Sun");
        sun->setEulerAngles({50, -30, 0});
        sun->addComponent<Light>()->intensity = 1.1f;
        addShape("Grass", PrimitiveKind::Plane, {0, 0, 0}, {400, 1, 400}, "#6c8f5a");
        addShape("Road", PrimitiveKind::Plane, {0, 0.01f, 0}, {12, 1, 400}, "#3c3f44");
        for (int i = -10; i <= 10; ++i) {
            addShape("Line", PrimitiveKind::Plane, {0, 0.02f, i * 8.0f}, {0.15f, 1, 3}, "#e8e8e8");
        }
        outDir = std::filesystem::path(BD_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(outDir);
    }
    void addShape(const char* name, PrimitiveKind kind, Vec3 pos, Vec3 size, const char* color) {
        GameObject* o = world.createObject(name);
        o->setPosition(pos);
        auto* r = o->addComponent<MeshRenderer>();
        r->primitive = kind;
        r->size = size;
        unsigned rgb = std::stoul(color + 1, nullptr, 16);
        r->material->baseColor = Color::rgb(((rgb >> 16) & 255) / 255.0f,
                                            ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f);
        r->isStatic = true;
    }
    Image picture(const std::string& file) {
        world.service<RenderWorld>().drawFrame(1280, 720);
        Image img;
        EXPECT_TRUE(world.service<RenderWorld>().readScreen(img));
        Screenshot::writePng((outDir / file).string(), img);
        return img;
    }
    std::filesystem::path outDir;
};

TEST_F(Pictures, FiveViewsOfTheCityBus) {
    placeBus(0);
    GameObject* camObj = world.createObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 60;
    auto* chase = camObj->addComponent<DriftCamera>();
    step();
    chase->initCameraTargets();
    const char* names[] = {"", "chase", "driver", "left", "right", "front"};
    for (int view = 1; view <= 5; ++view) {
        run(2);  // the outside views glide to their points
        Image img = picture("view_" + std::to_string(view) + "_" + names[view] + ".png");
        float paint = shareOf(img, cityBusRed);
        if (view == 2) {
            EXPECT_TRUE(bus->gameObject().find("Body/Mirrors")->activeSelf());
            EXPECT_FALSE(bus->gameObject().find("Driver")->activeSelf());
        } else {
            EXPECT_GT(paint, 0.01f) << "view " << view;
        }
        chase->switchCamera();
    }
}

TEST_F(Pictures, TheFiveBusesSideBySide) {
    for (int i = 0; i < 5; ++i) {
        placeBus(i, 0.05f);
        body->setKinematic(true);
        // From the camera's side the city bus is on the left; their door sides face it.
        bus->gameObject().setPositionAndRotation({(2 - i) * 7.5f, 0, 0}, euler(0, -35, 0));
    }
    run(0.1f);
    GameObject* camObj = world.createObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->setPosition({6, 14, 34});
    camObj->lookAt(Vec3{0, 1.5f, 0});
    camObj->addComponent<Camera>()->fieldOfView = 55;
    step();
    Image img = picture("five_buses.png");
    EXPECT_GT(shareOf(img, schoolBusYellow), 0.003f);
    EXPECT_GT(shareOf(img, articulatedGreen), 0.002f);
    EXPECT_GT(shareOf(img, cityBusRed), 0.003f);  // the city bus and the double-decker
}

}  // namespace
}  // namespace bd::test
