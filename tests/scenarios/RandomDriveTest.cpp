// Random drives: ten thousand short seeded episodes over every bus and the level scenes. Each
// episode puts the level's bus at a random place on the city's ground, at a random heading and
// speed, and drives it with random gas, brake and steering for a third of a second. Nothing
// may turn into NaN (any object's placement, the run report), and the bus never sinks below
// the ground or leaves the city.
//
// Episode e always starts the same way; the episodes of one run follow each other in one
// level, so a failing episode is replayed by running its run up to it:
//   BD_RANDOM_DRIVE_EPISODE=e test_scenarios --gtest_also_run_disabled_tests
//       --gtest_filter=RandomDrives.*
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "level/GameManager.h"
#include "platform/app/RunReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/TrafficSystem.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr int kEpisodes = 10000;
constexpr int kFramesPerEpisode = 20;
constexpr int kBuses = 5;
constexpr int kParallel = 2;  // child processes at once: CI's two cores

// The runs: each bus in two levels of each level scene (1-15 play in the first city, 16-30 in
// the harbour, 31-45 on the hill town), the episodes shared out evenly.
struct DriveRun {
    int level;
    int bus;
    int firstEpisode;
    int episodes;
};

std::vector<DriveRun> driveRuns() {
    const int levels[] = {1, 8, 16, 23, 31, 38};
    std::vector<DriveRun> runs;
    for (int bus = 0; bus < kBuses; ++bus)
        for (int l : levels) runs.push_back({l + bus, bus, 0, 0});
    const int per = kEpisodes / static_cast<int>(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].firstEpisode = static_cast<int>(i) * per;
        runs[i].episodes = i + 1 == runs.size() ? kEpisodes - runs[i].firstEpisode : per;
    }
    return runs;
}

enum Fault {
    kNone = 0,
    kBusNotFinite,
    kBelowGround,
    kOutsideCity,
    kObjectNotFinite,
    kReportNotFinite
};

const char* faultText(int f) {
    switch (f) {
        case kBusNotFinite:
            return "the bus's placement or velocity is not a number";
        case kBelowGround:
            return "the bus is below the ground";
        case kOutsideCity:
            return "the bus is outside the city";
        case kObjectNotFinite:
            return "an object's placement is not a number";
        case kReportNotFinite:
            return "the run report holds a value that is not a number";
        default:
            return "no fault";
    }
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool finiteJson(const nlohmann::ordered_json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_structured()) {
        for (const auto& item : j)
            if (!finiteJson(item)) return false;
    }
    return true;
}

// The city: its streets, and the pavements and buildings beside them up to the town's edge.
constexpr float kCityMargin = 30;  // metres beyond the outermost lane

Bounds cityBounds(const LaneGraph& graph) {
    Bounds b;
    bool any = false;
    for (const LaneGraph::Segment& seg : graph.segments) {
        for (std::size_t i = 0; i < seg.points.size(); ++i) {
            const Vec3 p(seg.points[i].x, seg.height.size() > i ? seg.height[i] : 0,
                         seg.points[i].z);
            const Bounds pb{p, Vec3(0)};
            if (!any) b = pb;
            b.encapsulate(pb);
            any = true;
        }
    }
    b.extents += Vec3(kCityMargin, 0, kCityMargin);
    return b;
}

// The nearest standing surface straight below `from`, not a trigger and not on a body.
bool groundBelow(const Vec3& from, float distance, RaycastHit& ground) {
    for (const RaycastHit& h : Physics::raycastAll(from, Vec3(0, -1, 0), distance)) {
        if (h.rigidbody || !h.collider || h.collider->isTrigger) continue;
        ground = h;
        return true;
    }
    return false;
}

// One run's episodes, in the run's child process.
struct Episodes {
    DriveRun run;
    int last = 0;          // the last episode to drive (a replay stops at its episode)
    std::string progress;  // the file naming the episode under way, read if the run dies
    bool verbose = false;

    int episode = -1;
    int frame = 0;
    bool haveBounds = false;
    Bounds city;
    const LaneGraph* graph = nullptr;
    float gas = 0, brake = 0, steering = 0;
    GameManager* restarted = nullptr;
    bool finished = false;

    void fail(Notes& n, int fault, const Vec3& at, const std::string& what) {
        n["failedEpisode"] = episode;
        n["fault"] = fault;
        n["x"] = at.x;
        n["y"] = at.y;
        n["z"] = at.z;
        std::cerr << "random drive: episode " << episode << ": " << faultText(fault) << " (" << what
                  << ")\n";
        finished = true;
    }

    void start(WheelDrive& bus) {
        ++episode;
        frame = 0;
        if (!progress.empty()) std::ofstream(progress, std::ios::trunc) << episode;
        std::mt19937_64 rng(0x5eed0000ULL + static_cast<std::uint64_t>(run.firstEpisode + episode));
        std::uniform_real_distribution<float> unit(0, 1);
        GameObject& obj = bus.gameObject();
        // A random place on a random lane, heading along it or against it, give or take.
        std::vector<int> lanes;
        for (std::size_t i = 0; i < graph->segments.size(); ++i)
            if (graph->segments[i].isLane && graph->segments[i].length > 1) lanes.push_back(int(i));
        if (!lanes.empty()) {
            const int lane =
                lanes[std::min(lanes.size() - 1, std::size_t(unit(rng) * lanes.size()))];
            Vec3 along;
            const Vec3 p =
                graph->roadPointAt(lane, unit(rng) * graph->segments[lane].length, &along);
            float yaw = glm::degrees(std::atan2(along.x, along.z)) + (unit(rng) - 0.5f) * 60;
            if (unit(rng) < 0.2f) yaw += 180;
            obj.setPositionAndRotation(p + Vec3(0, 1.0f, 0), euler(Vec3(0, yaw, 0)));
            if (auto* rb = obj.getComponent<Rigidbody>()) {
                rb->setVelocity(obj.forward() * (unit(rng) * 20 - 5));
                rb->setAngularVelocity(Vec3(0));
            }
        }
        gas = unit(rng) < 0.7f ? unit(rng) : 0;
        brake = unit(rng) < 0.25f ? unit(rng) : 0;
        steering = unit(rng) * 2 - 1;
        // The level's counters stay clear of an end: these drives are about the bus, not the
        // rules of the level.
        if (GameManager* gm = GameManager::ins) {
            gm->crashCount = 0;
            gm->remainingParkingTime = std::max(gm->remainingParkingTime, 60.0f);
        }
        if (verbose)
            std::cerr << "random drive: episode " << run.firstEpisode + episode << " from "
                      << obj.position().x << " " << obj.position().y << " " << obj.position().z
                      << "\n";
    }

    void check(World& w, WheelDrive& bus, Notes& n) {
        GameObject& obj = bus.gameObject();
        const Vec3 p = obj.position();
        Rigidbody* rb = obj.getComponent<Rigidbody>();
        if (!finite(p) || !finite(obj.rotation()) ||
            (rb && (!finite(rb->velocity()) || !finite(rb->angularVelocity())))) {
            fail(n, kBusNotFinite, p, obj.path());
            return;
        }
        if (rb) n["fastest"] = std::max(n["fastest"], double(glm::length(rb->velocity())));
        RaycastHit ground;
        if (groundBelow(p + Vec3(0, 2, 0), 60, ground) && p.y < ground.point.y - 0.5f) {
            fail(n, kBelowGround, p, "ground at " + std::to_string(ground.point.y));
            return;
        }
        const Vec3 lo = city.min() - Vec3(2, 1, 2), hi = city.max() + Vec3(2, 50, 2);
        if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z || p.y < lo.y || p.y > hi.y) {
            fail(n, kOutsideCity, p, "");
            return;
        }
        if (frame + 1 < kFramesPerEpisode) return;
        // The episode's last frame: every object of the world, and the report.
        for (GameObject* o : w.allObjects()) {
            if (!finite(o->position()) || !finite(o->rotation())) {
                fail(n, kObjectNotFinite, p, o->path());
                return;
            }
        }
        if (!finiteJson(RunReport::build(w, w.service<SceneManager>().name()))) {
            fail(n, kReportNotFinite, p,
                 RunReport::build(w, w.service<SceneManager>().name()).dump());
        }
    }

    void everyFrame(World& w, Notes& n) {
        if (finished) return;
        GameManager* gm = GameManager::ins;
        WheelDrive* bus = levelBus();
        if (!gm || !bus) return;
        if (gm->gameState == GameState::LevelCompleted || gm->gameState == GameState::LevelFailed) {
            // A level that ended anyway (a person run down, the fares all taken) starts again.
            if (restarted != gm) {
                restarted = gm;
                gm->restartLevel();
                n["restarts"] += 1;
            }
            return;
        }
        if (gm->gameState != GameState::Running) return;
        // The level runs again: its next end asks for another restart (a reloaded level's
        // controller may sit at the old one's address).
        restarted = nullptr;
        TrafficSystem* traffic = TrafficSystem::find(w);
        if (!traffic) return;
        graph = &traffic->graph();
        if (!haveBounds) {
            city = cityBounds(*graph);
            haveBounds = true;
        }
        if (episode < 0 || frame >= kFramesPerEpisode) {
            if (episode + 1 >= run.episodes || run.firstEpisode + episode + 1 > last) {
                finished = true;
                return;
            }
            start(*bus);
        }
        if (InputManager* in = InputManager::ins) {
            in->gasInputMobile = gas;
            in->brakeInputMobile = brake;
            in->steeringInputMobile = steering;
        }
        check(w, *bus, n);
        ++frame;
        n["episodes"] = episode + 1;
    }
};

RunOptions optionsFor(const DriveRun& run, int last, const std::string& progress, bool verbose) {
    auto episodes = std::make_shared<Episodes>();
    episodes->run = run;
    episodes->last = last;
    episodes->progress = progress;
    episodes->verbose = verbose;
    RunOptions o;
    o.level = run.level;
    o.bus = run.bus;
    o.seed = static_cast<std::uint64_t>(run.firstEpisode) + 1;
    o.stopWhenEnded = false;
    // Room for every episode and a few restarts of the level.
    o.maxSeconds = 60 + 3.0 * run.episodes * kFramesPerEpisode / 60.0;
    o.everyFrame = [episodes](World& w, Notes& n) { episodes->everyFrame(w, n); };
    o.stopWhen = [episodes] { return episodes->finished; };
    return o;
}

std::string replayHint(int episode) {
    return "replay it: BD_RANDOM_DRIVE_EPISODE=" + std::to_string(episode) +
           " test_scenarios --gtest_also_run_disabled_tests --gtest_filter=RandomDrives.*";
}

TEST(RandomDrives, DISABLED_TenThousandEpisodes) {
    std::vector<DriveRun> runs = driveRuns();
    int only = -1;
    if (const char* e = std::getenv("BD_RANDOM_DRIVE_EPISODE"); e && *e) only = std::atoi(e);
    if (only >= 0) {
        ASSERT_LT(only, kEpisodes);
        std::vector<DriveRun> one;
        for (const DriveRun& r : runs)
            if (only >= r.firstEpisode && only < r.firstEpisode + r.episodes) one.push_back(r);
        runs = one;
    }
    int done = 0;
    for (std::size_t b = 0; b < runs.size(); b += kParallel) {
        std::vector<RunOptions> batch;
        std::vector<std::string> folders, progress;
        for (std::size_t i = b; i < std::min(runs.size(), b + kParallel); ++i) {
            folders.push_back(freshDataDir("random_drive"));
            progress.push_back(folders.back() + "/episode");
            batch.push_back(
                optionsFor(runs[i], only >= 0 ? only : kEpisodes, progress.back(), only >= 0));
            batch.back().dataDir = folders.back();
        }
        std::vector<RunResult> results = runLevels(batch);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const DriveRun& run = runs[b + i];
            const RunResult& r = results[i];
            std::string where =
                "level " + std::to_string(run.level) + ", bus " + std::to_string(run.bus);
            if (!r.error.empty()) {
                int at = -1;
                std::ifstream(progress[i]) >> at;
                std::filesystem::remove_all(folders[i]);
                const int episode = at < 0 ? run.firstEpisode : run.firstEpisode + at;
                ADD_FAILURE() << where << ": the run died in episode " << episode << " (" << r.error
                              << "); " << replayHint(episode);
                continue;
            }
            auto note = [&](const char* k) { return r.notes.count(k) ? r.notes.at(k) : -1.0; };
            if (r.notes.count("failedEpisode")) {
                const int episode = run.firstEpisode + static_cast<int>(note("failedEpisode"));
                ADD_FAILURE() << where << ": episode " << episode << ": "
                              << faultText(static_cast<int>(note("fault"))) << " at (" << note("x")
                              << ", " << note("y") << ", " << note("z") << "); "
                              << replayHint(episode) << "\n"
                              << r.report.dump();
                continue;
            }
            const int driven = static_cast<int>(note("episodes"));
            const int expected = only >= 0 ? only - run.firstEpisode + 1 : run.episodes;
            EXPECT_EQ(driven, expected) << where << ": the run ended before its episodes did\n"
                                        << r.report.dump();
            EXPECT_TRUE(finiteJson(r.report)) << r.report.dump();
            EXPECT_GT(note("fastest"), 5) << where << ": the bus should have been driven";
            done += std::max(driven, 0);
            std::cout << where << ": " << driven << " episodes, " << std::max(0.0, note("restarts"))
                      << " restarts, " << r.wallSeconds << " s\n";
        }
        for (const std::string& f : folders) std::filesystem::remove_all(f);
    }
    if (only < 0) {
        EXPECT_EQ(done, kEpisodes);
    }
}

}  // namespace
}  // namespace bd::scenario
