// The sound card's share of the work: one block of 1024 stereo frames (23 ms of sound) mixed
// from a number of looping voices, heard as their clips or placed in the world behind the
// listener (each ear's gain and the dulling low-pass), which is what traffic sirens cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Mixer.h"

namespace {

void mixBlocks(benchmark::State& state, const bd::VoicePlacement& placement) {
    bd::Mixer mixer;
    auto clip = bd::ClipLibrary::shared().get("siren");
    for (int i = 0; i < state.range(0); ++i)
        mixer.play(clip, {0.2f, 1, true}, std::uint64_t(i + 1), false, placement);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}

void BM_MixUnplaced(benchmark::State& state) {
    mixBlocks(state, {});
}

void BM_MixPlacedBehind(benchmark::State& state) {
    mixBlocks(state, {0.3f, 0.2f, 0.8f});
}

// The bus's own sound while driving: the engine's three layers, the road, the tyres, rain,
// the city's traffic and birds, all looping at once. The time per iteration is the cost of one
// second of sound on the sound card's thread.
void BM_MixBusSecond(benchmark::State& state) {
    bd::Mixer mixer;
    const char* loops[] = {"engine",      "engine_rev", "engine_coast", "road",
                           "tyre_squeal", "rain_roof",  "city_traffic", "birds"};
    std::uint64_t owner = 1;
    for (const char* name : loops)
        mixer.play(bd::ClipLibrary::shared().get(name), {0.4f, 1.2f, true}, owner++, false);
    std::vector<float> out(2 * 1024);
    float volume = 0.4f;
    for (auto _ : state) {
        for (int block = 0; block < bd::Mixer::kSampleRate / 1024; ++block) {
            // The layers are crossfaded on every block, as while the gas moves.
            volume = volume > 0.6f ? 0.2f : volume + 0.01f;
            for (const bd::PlayingVoice& v : mixer.playing())
                mixer.setParams(v.id, {volume, 1.2f, true});
            mixer.mix(out.data(), 1024);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

BENCHMARK(BM_MixBusSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixUnplaced)->Arg(8)->Arg(32);
BENCHMARK(BM_MixPlacedBehind)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
