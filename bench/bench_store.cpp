// Save store costs: a write followed by its save (one durable commit, the way the game
// writes), a read, and opening a store of a thousand keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/SaveStore.h"

namespace {

// A directory under the system's temporary directory (TMPDIR picks the disk), removed at
// the end of the benchmark.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bd-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void fill(bd::SaveStore& store, int keys) {
    for (int i = 0; i < keys; ++i) store.setInt("stop." + std::to_string(i), i);
    store.save();
}

void BM_SetIntAndSave(benchmark::State& state) {
    BenchDir dir;
    bd::SaveStore store(dir.path());
    if (!store.isPersistent()) {
        state.SkipWithError("the store did not open a file");
        return;
    }
    fill(store, 1000);
    int value = 0;
    for (auto _ : state) {
        store.setInt("player.score", ++value);
        store.save();
    }
}
// The save waits for the disk, which CPU time would not show.
BENCHMARK(BM_SetIntAndSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    bd::SaveStore store(dir.path());
    fill(store, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("stop.500", 0));
}
BENCHMARK(BM_GetInt);

void BM_OpenThousandKeys(benchmark::State& state) {
    BenchDir dir;
    {
        bd::SaveStore store(dir.path());
        fill(store, 1000);
    }
    for (auto _ : state) {
        bd::SaveStore store(dir.path());
        benchmark::DoNotOptimize(store.getInt("stop.500", 0));
    }
}
BENCHMARK(BM_OpenThousandKeys)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
