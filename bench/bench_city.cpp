// The cities as the game runs them: how fast a headless run goes with the bus driving, how
// long a level scene takes to load (the first city at level 1, the harbour at level 16), how much
// memory a headless and a drawing run peak at, and what one frame costs offscreen at 1280x720, also
// with 50 and 200 people walking round the blocks (the frame drawn, and its plan alone as a
// headless run makes it).
//
//   LP_NUM_THREADS=2 build/bench/bench_city --benchmark_filter=Frame
//
// Counters: "x_real_time" is game seconds per wall second on this one thread; "load_ms" the
// scene load up to the level running; "peak_MB" the process's resident peak (VmHWM), each
// measured in a child process of its own so one run does not count another's memory.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "level/GameManager.h"
#include "level/LevelLaunch.h"
#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/store/SaveStore.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tools/DriverBot.h"

namespace bd {
namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless run's frame time

void prepareProcess() {
    static bool done = [] {
        DataPaths::setRoot(std::string(BD_SOURCE_DIR) + "/data");
        registerGameTypes();
        auto dir = std::filesystem::temp_directory_path() /
                   ("bd_bench_city_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SaveStore::openInstance(dir.string());
        Screen::setSize(1280, 720);
        return true;
    }();
    (void)done;
}

// A world with the program's services and level `level` loaded, run up to `Running`.
std::unique_ptr<World> startLevel(int level, bool drawing = false,
                                  OffscreenContext* offscreen = nullptr) {
    auto world = std::make_unique<World>();
    world->service<Input>();
    // As the program's runs: a headless run builds the UI's quads only for a picture.
    world->service<UiSystem>().drawEachFrame = drawing;
    world->service<AudioSystem>();
    world->service<RenderWorld>();
    if (drawing && offscreen) world->service<RenderWorld>().setBackend(offscreen->createBackend());
    SceneManager& scenes = world->service<SceneManager>();
    Random::setSeed(1);
    if (!scenes.loadNow(LevelLaunch::apply(level, 0))) return nullptr;
    for (int i = 0;
         i < 10 && !(GameManager::ins && GameManager::ins->gameState == GameState::Running); ++i) {
        world->runFrame(kFrame);
    }
    return world;
}

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// CPU time of the whole process so far, all threads.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `fn` in a child process and returns the number it reports (NaN when it fails).
template <class Fn>
double inChild(Fn fn) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double v = fn();
        if (write(fds[1], &v, sizeof v) != sizeof v) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double v = 0;
    if (read(fds[0], &v, sizeof v) != sizeof v) v = 0;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return v;
}

// Level 1 with the driver bot at the wheel: 20 game seconds a round, from the spawn point up
// the street (the bus is driving at city speed for most of it).
void BM_CityHeadlessDriving(benchmark::State& state) {
    prepareProcess();
    double gameSeconds = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = startLevel(1);
        if (!world) {
            state.SkipWithError("the city scene was refused");
            return;
        }
        DriverBot::enable("park");
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        const int frames = static_cast<int>(20 / kFrame);
        for (int i = 0; i < frames; ++i) world->runFrame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += frames * kFrame;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = gameSeconds / wall;
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_CityHeadlessDriving)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the load request to the level running: the scene built, the layout and the bus made;
// the argument is the level, so its chapter's scene.
void BM_CityLevelLoad(benchmark::State& state) {
    prepareProcess();
    const int level = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<World> world = startLevel(level);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!world) {
            state.SkipWithError("the city scene was refused");
            return;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = total * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CityLevelLoad)->Arg(1)->Arg(16)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak memory of a whole headless level run (60 game seconds), in a fresh process.
void BM_CityPeakMemoryHeadless(benchmark::State& state) {
    double mb = 0;
    for (auto _ : state) {
        mb = inChild([] {
            prepareProcess();
            std::unique_ptr<World> world = startLevel(1);
            if (!world) return 0.0;
            DriverBot::enable("park");
            for (int i = 0; i < static_cast<int>(60 / kFrame); ++i) world->runFrame(kFrame);
            return peakMegabytes();
        });
    }
    state.counters["peak_MB"] = mb;
}
BENCHMARK(BM_CityPeakMemoryHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

// Peak memory of a drawing run: the offscreen renderer at 1280x720 drawing every frame of
// 10 game seconds (the window's context draws the same frames).
void BM_CityPeakMemoryDrawing(benchmark::State& state) {
    double mb = 0;
    for (auto _ : state) {
        mb = inChild([] {
            prepareProcess();
            OffscreenContext offscreen;
            if (!offscreen.ok()) return 0.0;
            std::unique_ptr<World> world = startLevel(1, true, &offscreen);
            if (!world) return 0.0;
            DriverBot::enable("park");
            for (int i = 0; i < static_cast<int>(10 / kFrame); ++i) {
                world->runFrame(kFrame);
                world->service<RenderWorld>().drawFrame(
                    1280, 720, &world->service<UiSystem>().buildDrawList());
            }
            return peakMegabytes();
        });
    }
    if (mb <= 0) state.SkipWithError("no offscreen context here");
    state.counters["peak_MB"] = mb;
}
BENCHMARK(BM_CityPeakMemoryDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

// People walking round the pavements of the three city blocks and the car park's edge, each
// at its own pace, from the real pedestrian template with its walking pose.
class WalkingPeople {
public:
    WalkingPeople(World& world, int count) {
        Template figure;
        SceneProblems problems;
        if (count > 0 && !TemplateLibrary::instance().find("people/Pedestrian", figure, problems)) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            Walker w;
            w.loop = i % 4;
            w.along = std::fmod(i * 37.3f, perimeter(w.loop));
            w.speed = 1.1f + 0.05f * static_cast<float>(i % 9);
            w.figure = world.instantiate(figure, place(w.loop, w.along), Quat(1, 0, 0, 0));
            if (!w.figure) continue;
            // They only walk: no waving or phones, which would stop the walking pose.
            if (auto* p = w.figure->getComponent<AIPeople>()) p->setEnabled(false);
            if (auto* a = w.figure->getComponent<Animator>()) a->SetBool("isWalking", true);
            walkers_.push_back(w);
        }
    }
    bool ok(int count) const { return static_cast<int>(walkers_.size()) == count; }

    void step(float dt) {
        for (Walker& w : walkers_) {
            w.along = std::fmod(w.along + w.speed * dt, perimeter(w.loop));
            const Vec3 here = place(w.loop, w.along);
            const Vec3 ahead = place(w.loop, w.along + 0.5f);
            w.figure->setPosition(here);
            w.figure->lookAt(ahead);
        }
    }

private:
    struct Walker {
        GameObject* figure = nullptr;
        int loop = 0;
        float along = 0;
        float speed = 1;
    };
    // Squares round the block centres, 9 m in from the streets (the car park's edge strip at
    // 6.5 m).
    static Vec3 centre(int loop) {
        const float c[4][2] = {{-50, 50}, {-50, -50}, {50, -50}, {50, 50}};
        return {c[loop][0], 0.15f, c[loop][1]};
    }
    static float half(int loop) { return loop == 3 ? 43.5f : 41.0f; }
    static float perimeter(int loop) { return 8 * half(loop); }
    static Vec3 place(int loop, float along) {
        const float h = half(loop);
        float t = std::fmod(along, perimeter(loop));
        const int side = static_cast<int>(t / (2 * h));
        const float d = t - side * 2 * h - h;
        const Vec3 offsets[4] = {{d, 0, -h}, {h, 0, d}, {-d, 0, h}, {-h, 0, -d}};
        return centre(loop) + offsets[side];
    }
    std::vector<Walker> walkers_;
};

// One frame drawn offscreen at 1280x720 with the bus on the street and the HUD up, and the
// argument's number of people walking.
void BM_CityFrameOffscreen(benchmark::State& state) {
    prepareProcess();
    OffscreenContext offscreen;
    if (!offscreen.ok()) {
        state.SkipWithError(("no offscreen context: " + offscreen.error()).c_str());
        return;
    }
    std::unique_ptr<World> world = startLevel(1, true, &offscreen);
    if (!world) {
        state.SkipWithError("the city scene was refused");
        return;
    }
    const int people = static_cast<int>(state.range(0));
    WalkingPeople walkers(*world, people);
    if (!walkers.ok(people)) {
        state.SkipWithError("the pedestrian template could not be made");
        return;
    }
    DriverBot::enable("park");
    RenderWorld& render = world->service<RenderWorld>();
    for (int i = 0; i < 300; ++i) {  // up the street at speed
        walkers.step(kFrame);
        world->runFrame(kFrame);
    }
    for (int i = 0; i < 3; ++i) {  // batches and GPU buffers are made here
        render.drawFrame(1280, 720, &world->service<UiSystem>().buildDrawList());
        render.finish();
    }
    double draws = 0;
    int frames = 0;
    for (auto _ : state) {
        walkers.step(kFrame);
        world->runFrame(kFrame);
        render.drawFrame(1280, 720, &world->service<UiSystem>().buildDrawList());
        Image image;
        render.readScreen(image);  // waits for the frame to be finished
        draws += render.stats().drawCalls;
        ++frames;
    }
    state.counters["drawCalls"] = frames ? draws / frames : 0;
}
BENCHMARK(BM_CityFrameOffscreen)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The same frame planned without drawing it, as a headless run does: the CPU's share of the
// frame (gathering, merging, culling and sorting), the game's own update not counted.
void BM_CityFramePlan(benchmark::State& state) {
    prepareProcess();
    std::unique_ptr<World> world = startLevel(1, true);
    if (!world) {
        state.SkipWithError("the city scene was refused");
        return;
    }
    const int people = static_cast<int>(state.range(0));
    WalkingPeople walkers(*world, people);
    if (!walkers.ok(people)) {
        state.SkipWithError("the pedestrian template could not be made");
        return;
    }
    DriverBot::enable("park");
    RenderWorld& render = world->service<RenderWorld>();
    for (int i = 0; i < 300; ++i) {
        walkers.step(kFrame);
        world->runFrame(kFrame);
    }
    render.drawFrame(1280, 720, &world->service<UiSystem>().buildDrawList());
    for (auto _ : state) {
        state.PauseTiming();
        walkers.step(kFrame);
        world->runFrame(kFrame);
        const UiDrawList& ui = world->service<UiSystem>().buildDrawList();
        state.ResumeTiming();
        render.drawFrame(1280, 720, &ui);
    }
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["shadowDraws"] = render.stats().shadowCasters;
    state.counters["instances"] = render.stats().instances;
    state.counters["triangles"] = static_cast<double>(render.stats().triangles);
    state.counters["movingAreas"] = static_cast<double>(render.movingBatcher().batches().size());
    state.counters["instanceGroups"] =
        static_cast<double>(render.movingBatcher().instanceGroups().size());
}
BENCHMARK(BM_CityFramePlan)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The city's traffic at a stored density (0 below: the traffic switched off), after the level
// has started: every car of every pool is made when the level starts.
std::unique_ptr<World> startLevelWithTraffic(int density, bool drawing = false,
                                             OffscreenContext* offscreen = nullptr, int level = 1) {
    prepareProcess();
    SaveStore::instance().setInt("TrafficDensity", std::max(density, 1));
    std::unique_ptr<World> world = startLevel(level, drawing, offscreen);
    SaveStore::instance().setInt("TrafficDensity", 10);
    if (world && density <= 0) {
        if (GameObject* traffic = world->find("Traffic")) traffic->setActive(false);
    }
    return world;
}

int trafficCars(World& world) {
    TrafficSystem* t = TrafficSystem::find(world);
    return t && t->isActiveAndEnabled() ? t->activeCars() : 0;
}

// Headless game speed with the traffic: level 1 with the driver bot, 20 game seconds a round.
void BM_CityHeadlessTraffic(benchmark::State& state) {
    const int density = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    double wall = 0;
    int cars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = startLevelWithTraffic(density);
        if (!world) {
            state.SkipWithError("the city scene was refused");
            return;
        }
        DriverBot::enable("park");
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        const int frames = static_cast<int>(20 / kFrame);
        for (int i = 0; i < frames; ++i) world->runFrame(kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += frames * kFrame;
        cars = trafficCars(*world);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = gameSeconds / wall;
    state.counters["cars"] = cars;
}
BENCHMARK(BM_CityHeadlessTraffic)
    ->Arg(0)
    ->Arg(10)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The offscreen city frame at 1280x720 with the traffic at a density, against none, in the
// level's scene (level 1 the first city; 16 the harbour, from the crane road past the cranes;
// 22 the harbour, up the centre street onto the bridge; 31 the hill town, along the hilltop
// street, its slopes below; 38 the hill town, up its steep narrow lane): run them one after
// the other on the same machine and compare.
void BM_CityFrameOffscreenTraffic(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int density = static_cast<int>(state.range(1));
    OffscreenContext offscreen;
    if (!offscreen.ok()) {
        state.SkipWithError(("no offscreen context: " + offscreen.error()).c_str());
        return;
    }
    std::unique_ptr<World> world = startLevelWithTraffic(density, true, &offscreen, level);
    if (!world) {
        state.SkipWithError("the city scene was refused");
        return;
    }
    DriverBot::enable("park");
    for (int i = 0; i < 300; ++i) world->runFrame(kFrame);  // up the street at speed
    RenderWorld& render = world->service<RenderWorld>();
    for (auto _ : state) {
        world->runFrame(kFrame);
        render.drawFrame(1280, 720, &world->service<UiSystem>().buildDrawList());
        Image image;
        render.readScreen(image);
    }
    state.counters["cars"] = trafficCars(*world);
}
BENCHMARK(BM_CityFrameOffscreenTraffic)
    ->Args({1, 0})
    ->Args({1, 25})
    ->Args({16, 25})
    ->Args({22, 25})
    ->Args({31, 25})
    ->Args({38, 25})
    ->Args({1, 25})
    ->Args({16, 25})
    ->Args({22, 25})
    ->Args({31, 25})
    ->Args({38, 25})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Where the offscreen frame's time goes: the same frame with one pass left out each time
// (0 everything, 1 no shadow map, 2 no mirror, 3 no map, 4 no HUD, 5 nothing drawn: the
// simulation and the frame's planning alone). The cost of a pass is the whole frame's time
// less the time without it. 6 draws the HUD plainly, every quad whole and blended, to show
// what drawing only its showing, opaque parts unblended saves.
void BM_CityFrameSplit(benchmark::State& state) {
    prepareProcess();
    OffscreenContext offscreen;
    if (!offscreen.ok()) {
        state.SkipWithError(("no offscreen context: " + offscreen.error()).c_str());
        return;
    }
    std::unique_ptr<World> world = startLevel(1, true, &offscreen);
    if (!world) {
        state.SkipWithError("the city scene was refused");
        return;
    }
    DriverBot::enable("park");
    for (int i = 0; i < 300; ++i) world->runFrame(kFrame);
    RenderWorld& render = world->service<RenderWorld>();
    const int leftOut = static_cast<int>(state.range(0));
    auto camera = [&](const char* name) -> Camera* {
        for (Camera* c : render.cameras()) {
            if (c->gameObject().name == name) return c;
        }
        return nullptr;
    };
    if (leftOut == 1 && render.sun()) render.sun()->shadows = false;
    if (Camera* c = leftOut == 2 ? camera("MirrorCamera") : nullptr) c->setEnabled(false);
    if (Camera* c = leftOut == 3 ? camera("MapCamera") : nullptr) c->setEnabled(false);
    if (leftOut == 5) render.setBackend(nullptr);
    if (leftOut == 6) render.trimUi = false;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        world->runFrame(kFrame);
        const UiDrawList* ui = &world->service<UiSystem>().buildDrawList();
        render.drawFrame(1280, 720, leftOut == 4 ? nullptr : ui);
        Image image;
        render.readScreen(image);
    }
    // Every thread's time, the rasteriser's included: steadier than the wall clock on a busy
    // machine.
    state.counters["all_cpu_ms"] =
        (processCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
    state.counters["draws"] = render.stats().drawCalls;
    state.counters["casters"] = render.stats().shadowCasters;
    state.counters["ktris"] = static_cast<double>(render.stats().triangles) / 1000.0;
    state.counters["ui_blended_kpx"] = render.stats().uiBlendedPixels / 1000.0;
    state.counters["ui_opaque_kpx"] = render.stats().uiOpaquePixels / 1000.0;
    state.counters["ui_batches"] = render.stats().uiBatches;
}
BENCHMARK(BM_CityFrameSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0)->DenseRange(0, 6);

// The first city's HUD alone, drawn offscreen at 1280x720 over a plain screen (every camera
// off) with the bus driving: 0 draws every quad whole and blended, 1 only the parts of its
// images that show, opaque pieces unblended.
void BM_CityHudOffscreen(benchmark::State& state) {
    prepareProcess();
    OffscreenContext offscreen;
    if (!offscreen.ok()) {
        state.SkipWithError(("no offscreen context: " + offscreen.error()).c_str());
        return;
    }
    std::unique_ptr<World> world = startLevel(1, true, &offscreen);
    if (!world) {
        state.SkipWithError("the city scene was refused");
        return;
    }
    DriverBot::enable("park");
    for (int i = 0; i < 300; ++i) world->runFrame(kFrame);
    RenderWorld& render = world->service<RenderWorld>();
    for (Camera* c : render.cameras()) c->setEnabled(false);
    render.trimUi = state.range(0) == 1;
    const UiDrawList* ui = &world->service<UiSystem>().buildDrawList();
    for (int i = 0; i < 3; ++i) render.drawFrame(1280, 720, ui);
    render.finish();
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        render.drawFrame(1280, 720, ui);
        Image image;
        render.readScreen(image);
    }
    state.counters["all_cpu_ms"] =
        (processCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
    state.counters["ui_batches"] = render.stats().uiBatches;
    state.counters["ui_blended_kpx"] = render.stats().uiBlendedPixels / 1000.0;
    state.counters["ui_opaque_kpx"] = render.stats().uiOpaquePixels / 1000.0;
}
BENCHMARK(BM_CityHudOffscreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace bd

BENCHMARK_MAIN();
