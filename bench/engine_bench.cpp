// Frame cost of the object model and the deferred-action queue.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace {

struct Spinner : hl::Component {
    float angle = 0;
    void Update() override { angle += hl::Time::deltaTime * 90.0f; }
};

// One frame with N active objects running a trivial component and N pending deferred actions
// (far in the future, so they stay pending: the cost measured is carrying them).
void BM_Frame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    auto* root = engine.CreateObject("Root");
    for (int i = 0; i < n; ++i) {
        auto* o = engine.CreateObject("Obj" + std::to_string(i), root);
        auto* s = o->AddComponent<Spinner>();
        s->StartRoutine([] {}, 1e6f, false);
    }
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.SetComplexityN(n);
    state.counters["pending"] = static_cast<double>(engine.scheduler().PendingCount());
}
BENCHMARK(BM_Frame)->RangeMultiplier(2)->Range(500, 8000)->Complexity(benchmark::oN);

// Deferred actions that come due every frame: schedule and fire N per frame.
void BM_DeferredChurn(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    auto* host = engine.CreateObject("Host")->AddComponent<Spinner>();
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) host->StartRoutine([&fired] { ++fired; }, 0.0f, false);
        engine.Tick(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(fired);
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeferredChurn)->Arg(2000);

// N units, each two levels below the battle root, shooting on a repeating invocation every
// 0.02 s of game time at double speed: several beats per unit per frame.
void BM_RepeatingInvokes(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    auto* lanes = engine.CreateObject("Lanes", engine.CreateObject("Battle"));
    int fired = 0;
    for (int i = 0; i < n; ++i) {
        auto* unit = engine.CreateObject("Unit" + std::to_string(i), lanes);
        unit->AddComponent<Spinner>()->InvokeRepeating([&fired] { ++fired; }, 0.0f, 0.02f);
    }
    hl::Time::timeScale = 2.0f;
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    benchmark::DoNotOptimize(fired);
    hl::Time::timeScale = 1.0f;
}
BENCHMARK(BM_RepeatingInvokes)->Arg(500)->Arg(4000);

}  // namespace

BENCHMARK_MAIN();
