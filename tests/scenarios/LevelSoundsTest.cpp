// The sounds of a level in the real city with the real bus: once the results or the failed
// window is open the bus is silent (no engine hum, no tyres, no murmur), and a failure plays
// its own sound; a sound placed in the world is heard from the level's camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

int busSourcesPlaying() {
    GameManager* gm = GameManager::ins;
    WheelDrive* bus = gm ? gm->bus.get() : nullptr;
    if (!bus) return -1;
    int n = 0;
    for (AudioSource* s : bus->gameObject().getComponentsInChildren<AudioSource>(true))
        if (s->isPlaying()) ++n;
    return n;
}

int voicesOf(Mixer& m, const std::string& clip) {
    auto voices = m.playing();
    return int(std::count_if(voices.begin(), voices.end(),
                             [&](const PlayingVoice& v) { return v.clip == clip; }));
}

bool startedClip(Mixer& m, const std::string& clip) {
    for (const StartedClip& c : m.startedClips())
        if (c.clip == clip) return true;
    return false;
}

struct EndCase {
    const char* name;
    const char* autopilot;
    bool runOutOfFuel;
    const char* state;
    bool failureSound;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, TheBusFallsSilentAndAFailureSoundsItsOwn) {
    const EndCase& c = GetParam();
    RunOptions o;
    o.autopilot = c.autopilot;
    o.maxSeconds = 200;
    o.everyFrame = [c, windowSince = -1.0](World& w, Notes& n) mutable {
        GameManager* gm = GameManager::ins;
        if (!gm) return;
        Mixer& mixer = w.service<AudioSystem>().mixer();
        if (!n.count("engineWhileRunning")) {
            n["engineWhileRunning"] = voicesOf(mixer, "engine");
            n["failureSoundBefore"] = startedClip(mixer, "level_failed");
            if (c.runOutOfFuel) gm->OnOutOfFuel();
        }
        const bool open = gm->levelEndWindow && gm->levelEndWindow->activeSelf();
        if (!open) return;
        if (windowSince < 0) windowSince = w.time().time;
        // A moment after the window opened: the bus's sources stay quiet.
        if (w.time().time - windowSince < 0.3) return;
        n["busPlaying"] =
            std::max(n.count("busPlaying") ? n["busPlaying"] : 0.0, double(busSourcesPlaying()));
        n["engineVoices"] = voicesOf(mixer, "engine");
        n["roadVoices"] = voicesOf(mixer, "road");
        n["failureSound"] = startedClip(mixer, "level_failed");
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.report["state"], c.state) << r.report.dump() << " " << r.botStatus;
    ASSERT_TRUE(r.notes.count("busPlaying")) << "the end window never opened";
    EXPECT_GE(r.notes["engineWhileRunning"], 1) << "the engine should hum while driving";
    EXPECT_EQ(r.notes["busPlaying"], 0) << "bus sources still sounding under the window";
    EXPECT_EQ(r.notes["engineVoices"], 0);
    EXPECT_EQ(r.notes["roadVoices"], 0);
    EXPECT_EQ(r.notes["failureSoundBefore"], 0);
    EXPECT_EQ(r.notes["failureSound"], c.failureSound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LevelEnd,
                         ::testing::Values(EndCase{"Parked", "park", false, "LevelCompleted",
                                                   false},
                                           EndCase{"OutOfFuel", "", true, "LevelFailed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two sirens in the first city, one 24 m behind the level's camera and one 5 m to its right:
// the camera of the real scene is the listener, the one alongside is heard louder and on the
// right, the one behind in the middle and quieter, and every other sound of the level (the
// bus, the dashboard, the sound manager) is heard as its clip, unplaced.
TEST(LevelSounds, ASirenIsHeardFromWhereItIsAndTheBusAsItWas) {
    RunOptions o;
    o.maxSeconds = 4;
    o.onRunning = [](World& w) {
        GameObject* camera = w.findWithTag("MainCamera");
        if (!camera) return;
        const auto siren = [&](const char* clip, const Vec3& at) {
            GameObject* s = w.createObject(clip, camera);
            s->setLocalPosition(at);
            auto* a = s->addComponent<AudioSource>();
            a->spatial = true;
            a->minDistance = 3;
            a->maxDistance = 60;
            a->setClip(clip);
            a->loop = true;
            a->play();
        };
        siren("siren", {0, 0, -24});
        siren("horn", {5, 0, 0});
    };
    o.everyFrame = [](World& w, Notes& n) {
        if (++n["frames"] < 90) return;  // the camera has settled behind the bus
        n["unplacedOthers"] = 1;
        for (const PlayingVoice& v : w.service<AudioSystem>().mixer().playing()) {
            const VoicePlacement& p = v.placement;
            if (v.clip == "siren") {
                n["behindLeft"] = p.left;
                n["behindRight"] = p.right;
                n["behindMuffle"] = p.muffle;
            } else if (v.clip == "horn") {
                n["asideLeft"] = p.left;
                n["asideRight"] = p.right;
            } else if (p.left != 1 || p.right != 1 || p.muffle != 0) {
                n["unplacedOthers"] = 0;
            }
            n["voices"] = double(w.service<AudioSystem>().mixer().playing().size());
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("behindLeft") && r.notes.count("asideRight"))
        << "the sirens never sounded";
    EXPECT_GT(r.notes["voices"], 2) << "the bus should sound too";
    EXPECT_EQ(r.notes["unplacedOthers"], 1) << "the level's own sounds should not be placed";
    EXPECT_GT(r.notes["asideRight"], 2 * r.notes["asideLeft"]);
    EXPECT_NEAR(r.notes["behindLeft"], r.notes["behindRight"], 1e-3);
    EXPECT_LT(r.notes["behindLeft"], r.notes["asideLeft"]);
    EXPECT_GT(r.notes["behindLeft"], 0);
    EXPECT_GT(r.notes["behindMuffle"], 0.9);
}

}  // namespace
}  // namespace bd::scenario
