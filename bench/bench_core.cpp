// Engine core timings: hook dispatch, routine resume, delayed calls and scene loading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"
#include "platform/scene/DataPaths.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd {
namespace {

// One small component supplies the work for all four timings: its update hook for dispatch, an
// endless routine for resuming, a described op for delayed calls, and a described field for the
// scene file to fill in.
class Spinner : public Component {
public:
    float angle = 0;
    float speed = 1;
    int calls = 0;
    static void describe(Describe<Spinner>& d) {
        // These strings are the link to the code below: the delayed calls ask for "tick" and the
        // scene's JSON sets "speed", so a rename here has to be made there too.
        d.field("angle", &Spinner::angle)
            .field("speed", &Spinner::speed)
            .op("tick", &Spinner::tick);
    }
    void tick() { ++calls; }
    Routine everyFrame() {
        // The routine never finishes, so the ones started before timing are resumed again on every
        // frame and no start cost enters the loop.
        for (;;) {
            angle += speed;
            co_await nextFrame();
        }
    }

protected:
    void update() override { angle += speed * 0.016f; }
};

// Per-frame hook dispatch: one frame calls update on 10,000 components.
void BM_UpdateHookDispatch(benchmark::State& state) {
    World world;
    const int n = 10000;
    for (int i = 0; i < n; ++i) world.createObject("o")->addComponent<Spinner>();
    world.time().fixedDeltaTime = 1e9;  // no physics steps in this measurement
    // One frame runs untimed, so that one-off work for the new components stays out of the
    // figures.
    world.runFrame(0.016);
    for (auto _ : state) world.runFrame(0.016);
    state.SetItemsProcessed(state.iterations() * n);
    // kIsRate divides the count by the elapsed time and kInvert turns that over, giving seconds
    // per hook: 10 frames in 1 ms are 100,000 hooks, so 1e-8 s, shown as 10n. The whole frame's
    // cost is shared out, not just the hook's body.
    state.counters["ns_per_hook"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateHookDispatch);

// Routine resume: 10,000 routines each waiting one frame.
void BM_RoutineResume(benchmark::State& state) {
    World world;
    const int n = 10000;
    world.time().fixedDeltaTime = 1e9;
    GameObject* o = world.createObject("o");
    // A single component owns all the routines, so its own update adds one call beside 10,000
    // resumes.
    auto* s = o->addComponent<Spinner>();
    for (int i = 0; i < n; ++i) s->startRoutine(s->everyFrame());
    for (auto _ : state) world.runFrame(0.016);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

// Delayed calls: 1,000 calls scheduled and fired per frame.
void BM_DelayedCallFiring(benchmark::State& state) {
    World world;
    const int n = 1000;
    world.time().fixedDeltaTime = 1e9;
    GameObject* o = world.createObject("o");
    auto* s = o->addComponent<Spinner>();
    for (auto _ : state) {
        // Scheduling is inside the timed loop, so ns_per_call covers queueing by name as well as
        // firing.
        for (int i = 0; i < n; ++i) s->invoke("tick", 0);
        world.runFrame(0.016);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCallFiring);

// Loading a scene of 5,000 objects (500 groups of 10) with a component each, from the file.
void BM_SceneLoad5000(benchmark::State& state) {
    namespace fs = std::filesystem;
    Registry::add<Spinner>("Spinner");
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/bd-bench-XXXXXX";
    fs::path root = mkdtemp(tmpl);
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes.json") << R"({"startup": "Big", "scenes": ["Big"]})";
    {
        // The inner scope closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream f(root / "scenes/Big.json");
        f << "{\"objects\": [";
        for (int g = 0; g < 500; ++g) {
            f << (g ? "," : "") << "{\"name\": \"G" << g << "\", \"position\": [" << g
              << ", 0, 0], \"children\": [";
            // Nine children and their group make 10 objects, 5,000 in all; only the children carry
            // a Spinner, so 4,500 components.
            for (int i = 0; i < 9; ++i) {
                f << (i ? "," : "") << "{\"name\": \"C" << i << "\", \"position\": [0, " << i
                  << ", 0], \"rotation\": [0, " << i * 10
                  << ", 0], \"components\": [{\"type\": \"Spinner\", \"speed\": 2}]}";
            }
            f << "]}";
        }
        f << "]}";
    }
    DataPaths::setRoot(root.string());
    World world;
    SceneManager& scenes = world.service<SceneManager>();
    for (auto _ : state) {
        if (!scenes.loadNow("Big")) state.SkipWithError("the scene was refused");
    }
    state.counters["objects"] = static_cast<double>(world.allObjects().size());
    DataPaths::setRoot("");
    fs::remove_all(root);
}
BENCHMARK(BM_SceneLoad5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bd

BENCHMARK_MAIN();
