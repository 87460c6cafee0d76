// Pictures of the level's windows drawn by the offscreen renderer, written next to the test
// programs for a look (level_*.png). A missing offscreen OpenGL context is a failure.
#include "LevelFixture.h"
#include "objectives/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"

namespace bd::test {
namespace {

OffscreenContext* offscreen() {
    static std::unique_ptr<OffscreenContext> ctx = std::make_unique<OffscreenContext>();
    return ctx->ok() ? ctx.get() : nullptr;
}

class LevelScreenshotTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_TRUE(offscreen()) << "no offscreen OpenGL context: the pictures cannot be drawn";
        world.service<RenderWorld>().setBackend(offscreen()->createBackend());
    }

    // Draws the current frame at w x h and writes it; returns the picture.
    Image shoot(const std::string& name, int w = 1280, int h = 720) {
        Screen::setSize(w, h);
        frame();
        RenderWorld& rw = world.service<RenderWorld>();
        rw.drawFrame(w, h, &world.service<UiSystem>().drawList());
        Image img;
        EXPECT_TRUE(rw.readScreen(img));
        EXPECT_TRUE(Screenshot::writePng(std::string(BD_BINARY_DIR) + "/" + name, img));
        return img;
    }

    // Share of pixels that are close to the given colour.
    static double share(const Image& img, int r, int g, int b) {
        long n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.pixel(x, y);
                n += std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
            }
        return double(n) / (double(img.width) * img.height);
    }
};

TEST_F(LevelScreenshotTest, ResultsWindowAfterATwoStarCompletion) {
    store().setInt("TotalCoins", 480);
    store().setInt("CurrentLevelIndex", 1);
    startLevel();
    gm->OnBusCrashed();
    gm->earnedCoins = 60;
    gm->gameState = GameState::LevelCompletedAnimation;
    run(2.1);
    run(3);
    const Image img = shoot("level_results_2stars.png");
    EXPECT_GT(share(img, 0xff, 0xc8, 0x3d), 0.005);  // gold stars and coins are drawn
    shoot("level_results_2stars_phone.png", 2340, 1080);
}

TEST_F(LevelScreenshotTest, FailedWindowCrashed) {
    startLevel();
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    gm->OnBusCrashed();
    run(2.2);
    run(1);
    ASSERT_EQ(text("LevelEndWindow/Bg/SubText"), "Crashed");
    shoot("level_failed_crashed.png");
}

TEST_F(LevelScreenshotTest, SettingsWindow) {
    startLevel();
    gm->showSettingsWindow();
    shoot("level_settings.png");
    shoot("level_settings_phone.png", 2340, 1080);
}

TEST_F(LevelScreenshotTest, PauseWindow) {
    startLevel();
    gm->showPauseWindow();
    shoot("level_pause.png");
}

TEST_F(LevelScreenshotTest, DrivingTopPanel) {
    store().setInt("SuspensionLiftUnlocked", 1);
    store().setInt("TorqueBoostUnlocked", 1);
    startLevel();
    gm->OnBusCrashed();
    gm->addCoins(20);
    gm->showFeedbackMessage("Getting fuel.", 0);
    run(1);
    shoot("level_driving.png");
}

// The four poses side by side: waving, texting, lying, walking (and one at rest).
TEST_F(LevelScreenshotTest, PedestrianPoses) {
    canvas->setActive(false);
    GameObject* sun = world.createObject("Sun");
    sun->setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();
    GameObject* ground = world.createObject("Ground");
    auto* plane = ground->addComponent<MeshRenderer>();
    plane->primitive = PrimitiveKind::Plane;
    plane->size = {30, 1, 30};
    plane->material->baseColor = Color{0.45f, 0.6f, 0.4f, 1};
    camera->gameObject().setPosition({0, 1.6f, -5.5f});
    camera->gameObject().lookAt(Vec3{0, 0.9f, 0});
    Template t;
    SceneProblems problems;
    ASSERT_TRUE(TemplateLibrary::instance().find("people/Pedestrian", t, problems));
    const char* params[] = {"isWaving", "isTexting", "", "isDead", "isWalking"};
    for (int i = 0; i < 5; ++i) {
        GameObject* p = world.instantiate(t, Vec3{-3.0f + 1.5f * i, 0, 0}, identityQuat());
        p->setEulerAngles({0, 180, 0});  // facing the camera
        Animator* a = p->getComponent<Animator>();
        frame();
        a->SetBool("isTexting", false);
        if (params[i][0]) a->SetBool(params[i], true);
    }
    run(0.7);  // the fallen one has gone all the way down
    shoot("level_people_poses.png");
}

}  // namespace
}  // namespace bd::test
