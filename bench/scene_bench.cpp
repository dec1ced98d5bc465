// Cost of entering a scene behind the closed doors: building "Menu" (its panels and the level map)
// and "Play" for the last hard level, each up to its first frame, where the screens bind their
// parts and the battle lays out its lanes. Cold: the templates are parsed again (the first visit
// of a run); warm: from the template cache (every later visit).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "StressBattle.h"
#include "data/LevelDataController.h"
#include "platform/scene/Resources.h"

using namespace hl;

namespace {

constexpr int kLastLevel = 40;

bool EnterScene(Engine& engine, const std::string& scene, std::string* error) {
    if (scene == "Play") {
        if (!OpenBattle(engine, {kLastLevel, true}, error)) return false;
    } else if (!engine.LoadSceneNow(scene, error)) {
        return false;
    }
    engine.Tick(bench::kFrame);
    return true;
}

// range(0): 0 "Menu", 1 "Play" (level 40, hard); range(1): 1 cold, 0 warm.
void BM_BuildScene(benchmark::State& state) {
    const std::string scene = state.range(0) == 0 ? "Menu" : "Play";
    const bool cold = state.range(1) == 1;
    state.SetLabel(scene + (scene == "Play" ? " level 40 hard" : "") +
                   (cold ? ", cold" : ", warm"));
    bench::FreshProcess();
    ReachLevel({kLastLevel, true});
    auto engine = std::make_unique<Engine>();
    std::string error;
    if (!EnterScene(*engine, scene, &error)) {  // fills the caches for the warm runs
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!engine->LoadSceneNow("FirstMenu", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine->Tick(bench::kFrame);
        if (cold) Resources::ClearCache();
        state.ResumeTiming();
        if (!EnterScene(*engine, scene, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(engine->ObjectCount());
    engine->SendApplicationQuit();
    engine.reset();
    Prefs::Close();
}
BENCHMARK(BM_BuildScene)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"scene", "cold"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
