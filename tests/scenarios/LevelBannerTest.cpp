// The level's banner in the real city: it shows over the pause and over the failed window,
// never over the driving view, however long ago the pause brought it; and it promotes what the
// game really has.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "level/GameManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

TEST(LevelBanner, ShowsOverThePauseAndTheFailedWindowOnly) {
    RunOptions o;
    o.maxSeconds = 45;
    o.stopWhenEnded = false;
    auto start = std::make_shared<double>(0);
    o.onRunning = [start](World& w) {
        *start = w.time().time;
        nlohmann::json script = nlohmann::json::array();
        // The pause opens late enough for a banner (15 s of play), closes, and opens again.
        for (double at : {16.0, 19.0, 26.0, 28.5}) {
            script.push_back({{"at", *start + at}, {"key", "Escape"}, {"state", "down"}});
            script.push_back({{"at", *start + at + 0.1}, {"key", "Escape"}, {"state", "up"}});
        }
        std::string error;
        auto keys = ScriptedInput::parse(script.dump(), "keys", error);
        ASSERT_TRUE(keys) << error;
        w.service<Input>().addSource(std::move(keys));
    };
    o.everyFrame = [start](World& w, Notes& notes) {
        const double t = w.time().time - *start;
        for (double c : {15.5, 18.5, 19.5, 25.5, 28.0, 29.0, 30.8, 33.5}) {
            const std::string key = "banners at " + std::to_string(c);
            if (t >= c && !notes.count(key)) notes[key] = w.service<AdService>().visibleBanners();
        }
        // The banner names a real thing: on a fresh install, the first bus for sale.
        if (t >= 18.5 && !notes.count("banner names a bus for sale")) {
            GameObject* title = w.find("AdBanner/Strip/Title");
            Text* text = title ? title->getComponent<Text>() : nullptr;
            notes["banner names a bus for sale"] = text && text->text == "School Bus: 600 coins";
        }
        if (t >= 29.0 && !notes.count("crashed") && GameManager::ins) {
            for (int i = 0; i < 3; ++i) GameManager::ins->OnBusCrashed();
            notes["crashed"] = 1;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    auto banners = [&](double t) { return r.notes["banners at " + std::to_string(t)]; };
    EXPECT_EQ(banners(15.5), 0) << "driving, before any pause";
    EXPECT_EQ(banners(18.5), 1) << "the pause brings a banner";
    EXPECT_EQ(r.notes["banner names a bus for sale"], 1);
    EXPECT_EQ(banners(19.5), 0) << "closing the pause takes it away";
    EXPECT_EQ(banners(25.5), 0) << "and it stays away while driving";
    EXPECT_EQ(banners(28.0), 1) << "the next pause shows it again";
    EXPECT_EQ(banners(29.0), 0);
    EXPECT_EQ(banners(30.8), 0) << "the failure's banner waits for the failed window";
    EXPECT_EQ(banners(33.5), 1) << "and shows with it";
    EXPECT_EQ(r.report["state"], "LevelFailed");
}

}  // namespace
}  // namespace bd::scenario
