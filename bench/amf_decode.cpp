// Decode time of a "Main/get_tolvos" reply of 50 riddle records, as the
// local server writes it (string and trait references on).
#include <benchmark/benchmark.h>

#include "platform/net/amf/AmfPacket.h"
#include "server/SampleRiddles.h"

namespace {

std::vector<std::uint8_t> tolvosReply(bool references) {
    auto samples = server::SampleRiddles::all();
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < 50; ++i) {
        const auto& s = samples[static_cast<std::size_t>(i) % samples.size()];
        data.push_back({{"id", 13324 + i},
                        {"category", s.category},
                        {"subcategory", s.subcategory},
                        {"solution", s.solution},
                        {"share", "Ab" + std::to_string(1000 + i)},
                        {"status", s.status},
                        // Every drawing differs, as real ones do (no string references between them).
                        {"drawing", s.drawing + "B0A" + std::to_string(i) + ",1:" + std::to_string(i + 1) + ",2"}});
    }
    platform::amf::AmfPacket p;
    p.messages.push_back({"/1/onResult", "null", {{"errorcode", 0}, {"data", data}}});
    return platform::amf::encodeReply(p, references);
}

void BM_DecodeGetTolvos50(benchmark::State& state) {
    auto bytes = tolvosReply(state.range(0) != 0);
    for (auto _ : state) {
        auto packet = platform::amf::decodePacket(bytes);
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["reply_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeGetTolvos50)->Arg(1)->Arg(0)->ArgName("references");

}  // namespace

BENCHMARK_MAIN();
