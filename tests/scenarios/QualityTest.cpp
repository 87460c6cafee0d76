// The picture quality in the real city: chosen in the real settings window it is stored as
// "Quality" and taken at once and by the next level start; under Auto, slow frames step the
// quality down one rung at a time and frames with room step it back up, each change said on
// the dashboard's message line; a headless run, with no real frame times, keeps its rung. A
// level that stays too slow on the last rung leaves fewer cars and people for the next level
// start, never for the level being played.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hud/DisplayMsg.h"
#include "level/GameManager.h"
#include "level/GraphicsQuality.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/walkers/WalkerSystem.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

bool toggleOn(World& w, const std::string& name) {
    GameObject* o = w.find("Canvas/SettingsWindow/QualityToggleGroup/" + name);
    Toggle* t = o ? o->getComponent<Toggle>() : nullptr;
    return t && t->isOn();
}

void noteQuality(World& w, Notes& n, const std::string& at) {
    const RenderQuality& q = w.service<RenderWorld>().quality;
    n["scale " + at] = q.renderScale;
    n["shadow " + at] = q.shadowMapSize;
    n["mirror " + at] = q.targetScale;
    Camera* cam = Camera::main();
    n["far " + at] = cam ? cam->farClipPlane : -1;
}

TEST(Quality, ChosenInTheSettingsItIsStoredAndAppliedNowAndAtTheNextLevelStart) {
    const std::string dir = freshDataDir("quality-settings");
    RunOptions o;
    o.dataDir = dir;
    o.maxSeconds = 8;
    o.readKeys = {"Quality"};
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        const std::string window = "Canvas/SettingsWindow/";
        nlohmann::json script = {
            {{"at", *start + 0.5}, {"click", "Canvas/TopPanel/SettingsButton"}},
            {{"at", *start + 1.0}, {"click", window + "QualityToggleGroup/LowToggle"}},
            {{"at", *start + 1.5}, {"click", window + "ApplyButton"}}};
        std::string error;
        auto source = ScriptedInput::parse(script.dump(), "clicks", error);
        ASSERT_TRUE(source) << error;
        w.service<Input>().addSource(std::move(source));
    };
    o.everyFrame = [start](World& w, Notes& n) {
        const double t = w.time().time - *start;
        if (!n.count("scale before")) noteQuality(w, n, "before");
        if (t >= 0.8 && !n.count("auto shown")) {
            n["auto shown"] = toggleOn(w, "AutoToggle");
            n["low shown"] = toggleOn(w, "LowToggle");
        }
        if (t >= 2 && !n.count("scale after")) noteQuality(w, n, "after");
    };
    RunResult first = runLevel(o);
    ASSERT_TRUE(first.error.empty()) << first.error;
    // A fresh install: Auto, starting from the full picture and the player's draw distance.
    EXPECT_EQ(first.notes["auto shown"], 1);
    EXPECT_EQ(first.notes["low shown"], 0);
    EXPECT_EQ(first.notes["scale before"], 1);
    EXPECT_EQ(first.notes["far before"], 300);
    // Low applied: stored, and the view, shadows, mirror and draw distance at Low's values.
    EXPECT_EQ(first.stored["Quality"], GraphicsQuality::Low);
    const GraphicsQuality::Rung& low = GraphicsQuality::ladder()[GraphicsQuality::rungOf(0)];
    EXPECT_EQ(first.notes["scale after"], low.render.renderScale);
    EXPECT_EQ(first.notes["shadow after"], low.render.shadowMapSize);
    EXPECT_EQ(first.notes["mirror after"], low.render.targetScale);
    EXPECT_EQ(first.notes["far after"], low.drawDistance);
    EXPECT_LT(low.drawDistance, 300);

    // The next level start reads the stored setting; a player's draw distance shorter than
    // Low's is kept.
    RunOptions again;
    again.dataDir = dir;
    again.maxSeconds = 3;
    again.beforeStart = [] {
        SaveStore::instance().setFloat("DrawDistance", 120);
        SaveStore::instance().save();
    };
    again.everyFrame = [](World& w, Notes& n) {
        if (!n.count("scale start")) noteQuality(w, n, "start");
    };
    RunResult second = runLevel(again);
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_EQ(second.notes["scale start"], low.render.renderScale);
    EXPECT_EQ(second.notes["shadow start"], low.render.shadowMapSize);
    EXPECT_EQ(second.notes["far start"], 120);
}

TEST(Quality, AutoStepsDownInOrderUnderSlowFramesAndBackUpInOrderWithRoom) {
    RunOptions o;
    o.maxSeconds = 80;
    o.readKeys = {"AutoQualityStep"};
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) { *start = w.time().time; };
    o.everyFrame = [start](World& w, Notes& n) {
        GameManager* gm = GameManager::ins;
        if (!gm) return;
        const double t = w.time().time - *start;
        // Two seconds of the headless run's own frames, which have no real length; then 40 ms
        // frames (25 a second), then 6 ms frames.
        if (t >= 2 && !n.count("rung headless")) n["rung headless"] = gm->quality.rung;
        if (t >= 2) Application::setRealFrameMilliseconds(t < 12 ? 40 : 6);
        const int last = int(n["rung " + std::to_string(int(n["changes"]))]);  // 0 at first
        if (gm->quality.rung != last) {
            const int i = int(n["changes"]) + 1;
            n["changes"] = i;
            n["rung " + std::to_string(i)] = gm->quality.rung;
            Text* line = DisplayMsg::current ? DisplayMsg::current->msgTxt.get() : nullptr;
            n["said " + std::to_string(i)] =
                line && line->text == GraphicsQuality::change(last, gm->quality.rung);
            Camera* cam = Camera::main();
            n["far " + std::to_string(i)] = cam ? cam->farClipPlane : -1;
            n["scale " + std::to_string(i)] = w.service<RenderWorld>().quality.renderScale;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.notes["rung headless"], 0) << "headless frames moved the quality";
    const auto& ladder = GraphicsQuality::ladder();
    const int lowest = int(ladder.size()) - 1;
    const int changes = int(r.notes["changes"]);
    ASSERT_GT(changes, lowest + 3) << "down to the last rung, then a few back up";
    for (int i = 1; i <= changes; ++i) {
        SCOPED_TRACE(i);
        const int want = i <= lowest ? i : 2 * lowest - i;  // down one by one, then up
        const int rung = int(r.notes["rung " + std::to_string(i)]);
        ASSERT_EQ(rung, want);
        EXPECT_EQ(r.notes["said " + std::to_string(i)], 1) << "the message line says what changed";
        EXPECT_EQ(r.notes["scale " + std::to_string(i)], ladder[rung].render.renderScale);
        EXPECT_EQ(r.notes["far " + std::to_string(i)], std::min(300.0f, ladder[rung].drawDistance));
    }
    // The next level starts where this one settled.
    EXPECT_EQ(r.stored["AutoQualityStep"], 2 * lowest - changes);
}

TEST(Quality, TooSlowOnTheLastRungAutoThinsTheCrowdFromTheNextLevelStartOnly) {
    const std::string dir = freshDataDir("quality-crowd");
    auto noteCrowd = [](World& w, Notes& n, const std::string& at) {
        TrafficSystem* traffic = TrafficSystem::find(w);
        WalkerSystem* walkers = WalkerSystem::find(w);
        n["cars " + at] = traffic ? traffic->carsPerPool() : -1;
        n["density " + at] = traffic ? traffic->density() : -1;
        n["walkers " + at] = walkers ? walkers->crowdSize() : -1;
        n["asked " + at] = walkers ? walkers->crowd.count : -1;
    };
    RunOptions o;
    o.dataDir = dir;
    o.maxSeconds = 35;
    o.readKeys = {"AutoCrowdStep", "CrowdShare"};
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) { *start = w.time().time; };
    o.everyFrame = [start, noteCrowd](World& w, Notes& n) {
        const double t = w.time().time - *start;
        if (t >= 1 && !n.count("cars start")) noteCrowd(w, n, "start");
        // 40 ms frames (25 a second) throughout: more than even the last rung can mend.
        Application::setRealFrameMilliseconds(t >= 1 ? 40 : 0);
        if (t >= 1) noteCrowd(w, n, "end");
        Text* line = DisplayMsg::current ? DisplayMsg::current->msgTxt.get() : nullptr;
        if (line && line->text == "Quality: fewer cars and people from the next level")
            n["said fewer"] = 1;
        if (GameManager::ins && !n.count("last rung at") &&
            GameManager::ins->quality.rung == int(GraphicsQuality::ladder().size()) - 1)
            n["last rung at"] = t;
    };
    RunResult first = runLevel(o);
    Application::setRealFrameMilliseconds(0);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(first.notes.count("last rung at")) << "the governor never reached the last rung";
    EXPECT_EQ(first.stored["AutoCrowdStep"], 1);
    EXPECT_EQ(first.stored["CrowdShare"], GraphicsQuality::crowdShare(1));
    EXPECT_EQ(first.notes["said fewer"], 1) << "the message line says what will change";
    // This level keeps all its cars and people to the end.
    EXPECT_EQ(first.notes["cars start"], first.notes["density start"]);
    EXPECT_EQ(first.notes["cars end"], first.notes["cars start"]);
    EXPECT_EQ(first.notes["walkers start"], first.notes["asked start"]);
    EXPECT_EQ(first.notes["walkers end"], first.notes["walkers start"]);

    // The next level start has a share of them.
    RunOptions again;
    again.dataDir = dir;
    again.maxSeconds = 3;
    again.everyFrame = [noteCrowd](World& w, Notes& n) {
        if (w.time().time > 1) noteCrowd(w, n, "next");
    };
    RunResult second = runLevel(again);
    ASSERT_TRUE(second.error.empty()) << second.error;
    const double share = GraphicsQuality::crowdShare(1) / 100.0;
    EXPECT_LT(share, 1);
    EXPECT_EQ(second.notes["cars next"], std::lround(second.notes["density next"] * share));
    EXPECT_EQ(second.notes["walkers next"], std::lround(second.notes["asked next"] * share));
    EXPECT_GT(second.notes["walkers next"], 0);
}

}  // namespace
}  // namespace bd::scenario
