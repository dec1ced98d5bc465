// Cost of the physics world: a battle-like frame of moving triggers, and the queries (each of
// which first brings every body up to date with its Transform).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>

#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace {

// Walkers in lanes under a scaled root, as enemies under the battle root.
struct Walker : hl::Component {
    void Update() override { transform().localPosition.x -= 60.0f * hl::Time::deltaTime; }
};

hl::GameObject* Populate(hl::Engine& engine, int n) {
    auto* root = engine.CreateObject("Battle Root");
    root->transform().localScale = {0.01f, 0.01f, 1};
    for (int i = 0; i < n; ++i) {
        auto* o = engine.CreateObject("Obj" + std::to_string(i), root);
        // Constant density: five lanes, one object every 50 px along each.
        o->transform().localPosition = {static_cast<float>((i / 5) * 50),
                                        static_cast<float>(100 + (i % 5) * 120), 0};
        o->AddComponent<hl::BoxCollider2D>()->size = {60, 100};
        if (i % 2 == 0) o->AddComponent<Walker>();
    }
    return root;
}

void BM_PhysicsFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    Populate(engine, n);
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.SetComplexityN(n);
}
BENCHMARK(BM_PhysicsFrame)->RangeMultiplier(2)->Range(64, 1024)->Complexity();

void BM_RaycastAll(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    Populate(engine, n);
    engine.Tick(1.0 / 60.0);
    size_t hits = 0;
    for (auto _ : state) {
        auto all = hl::Physics2D::RaycastAll({0, 2.2f}, {1, 0}, 30.0f);
        hits = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetComplexityN(n);
}
BENCHMARK(BM_RaycastAll)->RangeMultiplier(2)->Range(64, 1024)->Complexity();

void BM_TouchRay(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    Populate(engine, n);
    auto* cam = engine.CreateObject("Camera");
    cam->transform().localPosition = {6.4f, 3.6f, -10};
    auto* camera = cam->AddComponent<hl::Camera>();
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) {
        auto all = hl::Physics2D::GetRayIntersectionAll(camera->ScreenPointToRay({400, 220}));
        benchmark::DoNotOptimize(all);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TouchRay)->RangeMultiplier(2)->Range(64, 1024)->Complexity();

}  // namespace

BENCHMARK_MAIN();
