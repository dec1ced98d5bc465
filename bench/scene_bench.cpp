// Cost of entering the battle behind the closed doors: building "Play" for the last hard level up
// to its first frame, where the screen binds its parts and the battle lays out its lanes (the
// menu's own build is in menu_bench). Cold: the templates are parsed again (the first visit of a
// run); warm: from the template cache (every later visit).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "StressBattle.h"
#include "platform/scene/Resources.h"

using namespace hl;

namespace {

constexpr BattleChoice kLastHard{40, true};

bool EnterBattle(Engine& engine, std::string* error) {
    if (!OpenBattle(engine, kLastHard, error)) return false;
    engine.Tick(bench::kFrame);
    return true;
}

// range(0): 1 cold, 0 warm.
void BM_BuildBattleScene(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    state.SetLabel(cold ? "level 40 hard, cold" : "level 40 hard, warm");
    bench::FreshProcess();
    ReachLevel(kLastHard);
    auto engine = std::make_unique<Engine>();
    std::string error;
    if (!EnterBattle(*engine, &error)) {  // fills the caches for the warm runs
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
        if (!EnterBattle(*engine, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(engine->ObjectCount());
    engine->SendApplicationQuit();
    engine.reset();
    Prefs::Close();
}
BENCHMARK(BM_BuildBattleScene)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
