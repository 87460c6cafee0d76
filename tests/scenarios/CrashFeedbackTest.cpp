// A crash in the real city says how many crashes are left on the level's feedback line and
// shakes the chase camera for a moment; the view then settles where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenarios/ScenarioRun.h"

namespace bd::scenario {
namespace {

std::string feedback(World& w) {
    GameObject* line = w.find("Canvas/Feedback");
    GameObject* text = w.find("Canvas/Feedback/Text");
    Text* t = text ? text->getComponent<Text>() : nullptr;
    return line && line->activeInHierarchy() && t ? t->text : "";
}

// What the checkpoints saw: 1 when the feedback line read `expected`.
struct Checkpoint {
    double at;
    const char* expected;
};

TEST(CrashFeedback, TheLineCountsTheCrashesLeftAndTheCameraShakes) {
    RunOptions o;
    o.maxSeconds = 14;
    auto start = std::make_shared<double>(0);
    auto before = std::make_shared<Vec3>(0, 0, 0);
    o.onRunning = [start](World& w) { *start = w.time().time; };
    // The bus stands at its spawn point; the park checker reports two hits, 4 s apart, as it
    // does for a crash.
    o.everyFrame = [start, before](World& w, Notes& notes) {
        GameManager* gm = GameManager::ins;
        Camera* cam = Camera::main();
        if (!gm || !cam) return;
        const double t = w.time().time - *start;
        const Vec3 p = cam->gameObject().position();
        for (double crashAt : {3.0, 7.0}) {
            const std::string tag = std::to_string(int(crashAt));
            if (t >= crashAt && !notes.count("crash " + tag)) {
                *before = p;
                gm->OnBusCrashed();
                notes["crash " + tag] = 1;
            }
            if (t > crashAt && t < crashAt + 0.6) {
                double& moved = notes["shake " + tag];
                moved = std::max(moved, double(glm::length(p - *before)));
            }
            if (t >= crashAt + 1.5 && !notes.count("settled " + tag))
                notes["settled " + tag] = glm::length(p - *before);
        }
        for (Checkpoint c : {Checkpoint{3.5, "Crash! 2 crashes left."}, Checkpoint{6.5, ""},
                             Checkpoint{7.5, "Crash! 1 crash left."}, Checkpoint{10.5, ""}}) {
            const std::string key = "line at " + std::to_string(c.at);
            if (t >= c.at && !notes.count(key)) notes[key] = feedback(w) == c.expected;
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.report["crashes"], 2);
    EXPECT_EQ(r.report["stars"], 1);
    for (double at : {3.5, 6.5, 7.5, 10.5})
        EXPECT_EQ(r.notes["line at " + std::to_string(at)], 1) << "the feedback line at " << at;
    for (const char* crash : {"3", "7"}) {
        EXPECT_GT(r.notes[std::string("shake ") + crash], 0.08) << "the crash at " << crash;
        EXPECT_LT(r.notes[std::string("shake ") + crash], 0.5) << "a shake, not a jump";
        EXPECT_LT(r.notes[std::string("settled ") + crash], 0.01) << "the view settles";
    }
}

}  // namespace
}  // namespace bd::scenario
