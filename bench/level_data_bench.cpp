// Loading the catalogue documents that exist: read from disk, parse, build the records.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "data/CatalogueLoader.h"
#include "data/LevelData.h"
#include "data/LevelDataController.h"
#include "platform/scene/Resources.h"

namespace {

// The optional is made anew in the loop, so an iteration pays for building the records and for
// freeing them.
void BM_LoadLevelDocument(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    size_t levels = 0;
    for (auto _ : state) {
        std::optional<hl::LevelDataCollection> c;
        hl::LoadCatalogue(hl::LevelDataController::kResourcePath,
                          hl::LevelDataCollection::kRootName, c);
        // Falls to 0 when the load leaves the optional empty, so a zero counter marks a run that
        // timed no records.
        levels = c ? c->ListLevelData.size() + c->ListLevelDataHard.size() : 0;
        benchmark::DoNotOptimize(c);
    }
    state.counters["levels"] = static_cast<double>(levels);
    // Read once after the loop, outside the timing, to get the document's size; missing text
    // counts as 0 bytes.
    auto text = hl::Resources::LoadText(hl::LevelDataController::kResourcePath);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (text ? text->size() : 0));
}
BENCHMARK(BM_LoadLevelDocument);

}  // namespace

BENCHMARK_MAIN();
