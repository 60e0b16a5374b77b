// The built-in tutorial riddles: the one-off parse of a language's three
// JSON texts, and a lookup of one record as the riddle selection makes it.
//
//   ./build/release/bench_tutorial_riddles

#include <benchmark/benchmark.h>

#include <string>

#include "game/Constants.h"
#include "game/TutorialTolvos.h"
#include "riddle/PackedDrawing.h"

namespace {

// Parsing the eight records of a language, as its first lookup does.
void BM_FirstLookupParses(benchmark::State& state) {
    for (auto _ : state) {
        game::TutorialTolvos::restoreBuiltIn();
        benchmark::DoNotOptimize(game::TutorialTolvos::forLanguage("en").category(2).size());
    }
}
BENCHMARK(BM_FirstLookupParses);

// Language code, array, position: the selection's lookup once parsed.
void BM_Lookup(benchmark::State& state) {
    game::TutorialTolvos::restoreBuiltIn();
    int i = 0;
    for (auto _ : state) {
        const auto& code = game::Constants::lanArray[static_cast<std::size_t>(i % 6)];
        const auto& list = game::TutorialTolvos::forLanguage(code).category(i % 3);
        benchmark::DoNotOptimize(&list[static_cast<std::size_t>(i % 2)]);
        ++i;
    }
}
BENCHMARK(BM_Lookup);

// Unpacking the larger packed record, which the riddle document needs.
void BM_UnpackPendingDrawing(benchmark::State& state) {
    const auto drawing = game::TutorialTolvos::forLanguage("en").category(2)[1]["drawing"].get<std::string>();
    for (auto _ : state) benchmark::DoNotOptimize(riddle::PackedDrawing::unpack(drawing));
}
BENCHMARK(BM_UnpackPendingDrawing);

}  // namespace

BENCHMARK_MAIN();
