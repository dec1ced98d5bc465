// Cost of the physics world on a battle-shaped scene: units and their range children, enemies with
// weapon children, placement slots, bullets, coins that pop out under gravity, and a dialog's
// touch blocker in the interface. 1,024 colliders, of which 100 move by their transforms each
// frame (walking enemies with their weapons, and bullets), besides four coins simulated by Box2D.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLanes = 5;
constexpr float kLaneY0 = 100, kLaneStep = 120;  // battle-local pixels

float LaneY(int lane) { return kLaneY0 + static_cast<float>(lane) * kLaneStep; }

hl::GameObject* Box(hl::Engine& engine, const std::string& name, hl::GameObject* parent,
                    hl::Vec3 pos, hl::Vec2 size, int layer) {
    auto* o = engine.CreateObject(name, parent);
    o->transform().localPosition = pos;
    o->layer = layer;
    o->AddComponent<hl::BoxCollider2D>()->size = size;
    return o;
}

struct Battle {
    hl::Engine engine;
    std::vector<hl::GameObject*> walkers;  // enemies whose weapon child rides along
    std::vector<hl::GameObject*> bullets;
    std::vector<hl::Rigidbody2D*> coins;
    hl::Camera* camera = nullptr;
    int colliders = 0;
    int moving = 0;

    Battle() {
        spdlog::set_level(spdlog::level::warn);
        const int gameplay = hl::Layers::Index("Gameplay");
        auto* root = engine.CreateObject("Battle Root");
        root->transform().localScale = {0.01f, 0.01f, 1};
        auto* cam = engine.CreateObject("Battle Camera");
        cam->transform().localPosition = {6.4f, 3.6f, -10};
        camera = cam->AddComponent<hl::Camera>();

        // 296 placement slots and 150 units (body and range child) on the left of the lanes.
        for (int i = 0; i < 296; ++i) {
            Box(engine, "UnitPosition" + std::to_string(i), root,
                {20.0f + static_cast<float>(i / kLanes) * 10, LaneY(i % kLanes), 0}, {10, 100},
                gameplay);
        }
        for (int i = 0; i < 150; ++i) {
            auto* unit = Box(engine, "Unit" + std::to_string(i), root,
                             {40.0f + static_cast<float>(i / kLanes) * 20, LaneY(i % kLanes), 0},
                             {60, 80}, gameplay);
            Box(engine, "Range", unit, {300, 0, 0}, {600, 40}, gameplay);
        }
        // 200 enemies with a weapon child; 40 of them walk.
        for (int i = 0; i < 200; ++i) {
            auto* enemy = Box(engine, "Enemy" + std::to_string(i), root,
                              {700.0f + static_cast<float>(i / kLanes) * 14, LaneY(i % kLanes), 0},
                              {60, 100}, gameplay);
            Box(engine, "Weapon", enemy, {-40, 0, 0}, {30, 20}, gameplay);
            if (i % 5 == 0) walkers.push_back(enemy);
        }
        // 20 bullets crossing the lanes.
        for (int i = 0; i < 20; ++i)
            bullets.push_back(Box(engine, "Bullet" + std::to_string(i), root,
                                  {static_cast<float>(i) * 64, LaneY(i % kLanes), 0}, {20, 20},
                                  gameplay));
        // Four coins that pop out and fall.
        for (int i = 0; i < 4; ++i) {
            auto* coin = Box(engine, "Coin" + std::to_string(i), root,
                             {300.0f + static_cast<float>(i) * 200, 400, 0}, {40, 40}, gameplay);
            coins.push_back(coin->AddComponent<hl::Rigidbody2D>());
        }
        // The dialog's full-screen touch blocker and three buttons, in design pixels.
        const int dialog = hl::Layers::Index("Dialog");
        auto* ui = engine.CreateObject("Dialog Root");
        Box(engine, "BlockTouch", ui, {640, 360, 0}, {2560, 1440}, dialog);
        for (int i = 0; i < 3; ++i)
            Box(engine, "Button" + std::to_string(i), ui,
                {440.0f + static_cast<float>(i) * 200, 200, 0}, {160, 60}, dialog);

        colliders = 296 + 150 * 2 + 200 * 2 + 20 + 4 + 4;
        moving = static_cast<int>(walkers.size()) * 2 + static_cast<int>(bullets.size());
        engine.Tick(kFrame);
        // A battle under way: one second of play.
        for (int i = 0; i < 60; ++i) {
            Move();
            PhysicsStep();
        }
    }

    // What the battle's Update would do: enemies walk left, bullets fly right, coins bounce.
    void Move() {
        for (auto* w : walkers) {
            float& x = w->transform().localPosition.x;
            x -= 60.0f * kFrame;
            if (x < 0) x += 1280;
        }
        for (auto* b : bullets) {
            float& x = b->transform().localPosition.x;
            x += 900.0f * kFrame;
            if (x > 1280) x -= 1280;
        }
        for (auto* c : coins)
            if (c->transform().localPosition.y < 100) c->SetVelocity({0, 3});
    }

    void PhysicsStep() {
        hl::Time::deltaTime = kFrame;
        hl::Physics2D::Instance().OnStage(hl::FrameStage::Physics);
    }

    void Label(benchmark::State& state) const {
        state.counters["colliders"] = colliders;
        state.counters["moving"] = moving;
    }
};

// The physics stage of one frame after 100 colliders moved.
void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.Move();
        battle.PhysicsStep();
    }
    battle.Label(state);
}
BENCHMARK(BM_BattleFrame);

// One ray along a lane, as a unit looks for the first enemy in front of it.
void BM_BattleRaycast(benchmark::State& state) {
    Battle battle;
    battle.PhysicsStep();
    size_t hits = 0;
    int lane = 0;
    for (auto _ : state) {
        auto all = hl::Physics2D::RaycastAll({0.5f, LaneY(lane) * 0.01f}, {1, 0}, 12.8f);
        hits = all.size();
        benchmark::DoNotOptimize(all);
        lane = (lane + 1) % kLanes;
    }
    state.counters["hits"] = static_cast<double>(hits);
    battle.Label(state);
}
BENCHMARK(BM_BattleRaycast);

// The nearest collider along a lane, from open ground left of every unit, and from a unit's
// centre (inside its own box, its slot and its neighbours' ranges: ties go in tree order).
void BM_BattleRaycastNearest(benchmark::State& state) {
    Battle battle;
    battle.PhysicsStep();
    const float startX = state.range(0) == 0 ? 0.0f : 0.4f;
    int lane = 0;
    for (auto _ : state) {
        auto hit = hl::Physics2D::Raycast({startX, LaneY(lane) * 0.01f}, {1, 0}, 12.8f);
        benchmark::DoNotOptimize(hit);
        lane = (lane + 1) % kLanes;
    }
    battle.Label(state);
}
BENCHMARK(BM_BattleRaycastNearest)->ArgName("fromInside")->Arg(0)->Arg(1);

// A frame of the battle: 100 colliders move, the physics stage runs, then 50 ray casts.
void BM_BattleFrameWith50Raycasts(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.Move();
        battle.PhysicsStep();
        for (int i = 0; i < 50; ++i) {
            auto hit = hl::Physics2D::Raycast(
                {0.5f + static_cast<float>(i % 10) * 0.5f, LaneY(i % kLanes) * 0.01f}, {1, 0},
                12.8f);
            benchmark::DoNotOptimize(hit);
        }
    }
    battle.Label(state);
}
BENCHMARK(BM_BattleFrameWith50Raycasts);

// Repeats one query on a battle under way.
template <class Query>
void RunQuery(benchmark::State& state, Query query) {
    Battle battle;
    battle.PhysicsStep();
    for (auto _ : state) {
        auto result = query(battle);
        benchmark::DoNotOptimize(result);
    }
    battle.Label(state);
}

// A unit's range check.
void BM_BattleOverlapCircle(benchmark::State& state) {
    const uint32_t mask = hl::Layers::Mask({"Gameplay"});
    RunQuery(state, [mask](Battle&) {
        return hl::Physics2D::OverlapCircleAll({8, 2.2f}, 1.0f, mask);
    });
}
BENCHMARK(BM_BattleOverlapCircle);

// A touch cast through the battle camera.
void BM_BattleTouchRay(benchmark::State& state) {
    RunQuery(state, [](Battle& b) {
        return hl::Physics2D::GetRayIntersectionAll(b.camera->ScreenPointToRay({760, 220}));
    });
}
BENCHMARK(BM_BattleTouchRay);

// A whole engine frame of walkers in lanes at growing counts (half of them moving).
struct Walker : hl::Component {
    void Update() override { transform().localPosition.x -= 60.0f * hl::Time::deltaTime; }
};

void BM_PhysicsFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    hl::Engine engine;
    auto* root = engine.CreateObject("Battle Root");
    root->transform().localScale = {0.01f, 0.01f, 1};
    for (int i = 0; i < n; ++i) {
        auto* o = engine.CreateObject("Obj" + std::to_string(i), root);
        o->transform().localPosition = {static_cast<float>((i / 5) * 50),
                                        static_cast<float>(100 + (i % 5) * 120), 0};
        o->AddComponent<hl::BoxCollider2D>()->size = {60, 100};
        if (i % 2 == 0) o->AddComponent<Walker>();
    }
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
    state.SetComplexityN(n);
}
BENCHMARK(BM_PhysicsFrame)->RangeMultiplier(2)->Range(64, 1024)->Complexity();

}  // namespace

BENCHMARK_MAIN();
