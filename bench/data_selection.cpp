// Riddle selection with full buffers: three categories of 60 cached records
// each, full solved and reported histories, no tutorial records left.
//
//   ./build/release/bench_data_selection
//
// Plain* use a 20,000-character drawing string, Packed* the same drawing
// packed, so each selection also inflates it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Data.h"
#include "platform/core/Scheduler.h"
#include "SilentConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "riddle/PackedDrawing.h"

using nlohmann::json;

namespace {

// Adds whole points until the text reaches `chars`, then turns the last colon into a comma and
// appends 1, so the result runs slightly over. drawingOf(10) gives 0A-150,0:-149,1,1, which is 17
// characters.
std::string drawingOf(std::size_t chars) {
    std::string d = "0A";
    for (int i = 0; d.size() < chars; ++i) d += std::to_string(i % 300 - 150) + "," + std::to_string(i % 90) + ":";
    d.back() = ',';
    d += "1";
    return d;
}

struct Model {
    std::filesystem::path root;
    std::shared_ptr<game::Data> data;

    explicit Model(bool packed) {
        // The process id keeps two runs at the same time apart. Both benchmarks of one process use
        // the same folder, so it is emptied before each model is set up.
        root = std::filesystem::temp_directory_path() / ("tolvo_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        platform::Storage::overrideRoot(root);
        platform::setAnalyticsClient(std::make_shared<platform::RecordingAnalytics>());

        const std::string drawing = packed ? riddle::PackedDrawing::pack(drawingOf(20000)) : drawingOf(20000);
        json solved = json::array(), banned = json::array();
        // The histories hold ids 900000 to 901000 and 800000 to 801000, while the cached riddles
        // use 1000 to 3059, so no cached riddle counts as solved or banned.
        for (int i = 0; i < 1001; ++i) {
            solved.push_back(900000 + i);
            banned.push_back(800000 + i);
        }
        platform::Storage::writeAtomic(platform::Storage::privateDir() / "history.txt",
                                       json{{"solvedTolvo", solved}, {"bannedTolvo", banned}}.dump());
        // Every built-in tutorial riddle already served, so each pick comes from a buffer.
        platform::Storage::writeAtomic(platform::Storage::privateDir() / "tutorial.txt",
                                       json{{"tutorialTolvos", {99, 99, 99}}}.dump());
        // The file name counts categories from 0 but the records from 1: en_tolvos_0.txt holds
        // category 1 with ids 1000 to 1059.
        for (int c = 0; c < 3; ++c) {
            json list = json::array();
            for (int i = 0; i < 60; ++i)
                list.push_back({{"id", (c + 1) * 1000 + i}, {"category", c + 1}, {"subcategory", 10},
                                {"solution", "lighthouse"}, {"share", "Ab12Cd"}, {"status", "accepted"},
                                {"drawing", drawing}});
            platform::Storage::writeAtomic(platform::Storage::cacheDir() / ("en_tolvos_" + std::to_string(c) + ".txt"),
                                           json{{"readPointer", 0}, {"unusedElements", 60}, {"buffer", list}}.dump());
        }
        // Created only after the storage root is set and the files are written, so init finds them
        // in place. The connection never calls a handler, so no reply can add riddles during the
        // measure.
        data = std::make_shared<game::Data>(nullptr, std::make_shared<SilentConnection>());
        game::Data::data = data;
        data->init(0);
    }
    // Both references to the model are dropped before its folder is removed.
    ~Model() {
        game::Data::data.reset();
        data.reset();
        std::filesystem::remove_all(root);
    }
};

void run(benchmark::State& state, bool packed) {
    Model m(packed);
    for (auto _ : state) {
        m.data->retrieveNewTolvo();
        benchmark::DoNotOptimize(m.data->currTolvo);
    }
    // Checked after the loop to keep it out of the timing; a run that ends with no riddle is
    // reported as an error instead of a time.
    if (!m.data->currTolvo) state.SkipWithError("no riddle was selected");
}

void PlainSelection(benchmark::State& state) { run(state, false); }
void PackedSelection(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(PlainSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK(PackedSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
