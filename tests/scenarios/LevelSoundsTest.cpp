// The sounds of a level's end in the real city with the real bus: once the results or the
// failed window is open the bus is silent (no engine hum, no tyres, no murmur), and a failure
// plays its own sound.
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

}  // namespace
}  // namespace bd::scenario
