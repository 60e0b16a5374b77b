// Matching a typed answer with a solution, both 200 characters long, the
// whole way the answer panel does it (lower-case, accents, article,
// punctuation, spaces, distance, similarity), and the distance alone.
//
//   ./build/release/bench_answer_matching

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/utils/StringUtils.h"

using game::StringUtils;

namespace {

const std::vector<std::string> kArticles = {"the", "a"};

// 200 UTF-16 code units of mixed words; `shift` varies the text.
std::string text(unsigned shift) {
    static const char* words[] = {"Crème", "brûlée", "the", "Lighthouse", "of", "Alexandria", "niño", "Œuvre", "rock'n'roll!"};
    std::string s;
    for (unsigned i = shift; StringUtils::length(s) < 200; ++i) s += std::string(words[i % 9]) + " ";
    while (StringUtils::length(s) > 200) s = StringUtils::toUtf8(StringUtils::toUtf16(s).substr(0, 200));
    return s;
}

void MatchAnswer200(benchmark::State& state) {
    const std::string solution = text(0), answer = text(1);
    for (auto _ : state) benchmark::DoNotOptimize(StringUtils::matchAnswer(answer, solution, kArticles));
}

void EditDistance200(benchmark::State& state) {
    const std::u16string a = StringUtils::toUtf16(text(0)), b = StringUtils::toUtf16(text(1));
    for (auto _ : state) benchmark::DoNotOptimize(StringUtils::editDistance(a, b));
}

}  // namespace

BENCHMARK(MatchAnswer200)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditDistance200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
