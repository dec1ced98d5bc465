// Cost of the battle: one frame of a crowded battlefield (every position of five lanes holding a
// unit, enemies walking and attacking, the bullets they cause), its growth with the number of
// enemies, a whole level played headless by the reference bot, and the offscreen drawn frame of
// the crowded battlefield. Built through the real battle scene and the real templates.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "app/GameComponents.h"
#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/UnitController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLanes = 5;
constexpr int kPositions = 6;
// Frames after which the enemies are sent back to the right, so walkers and attackers stay mixed.
constexpr int kFramesPerRound = 600;
// Local x of the front positions of the scene's lanes, and of the field's right edge.
constexpr float kFrontX = 615.0f;
constexpr float kFieldWidth = 1280.0f;

void FreshProcess() {
    spdlog::set_level(spdlog::level::err);
    RegisterPlatformComponents();
    RegisterGameComponents();
    Master::ResetForTests();
    UIController::Dialog::Reset();
    SceneCameras::Reset();
    SystemBrowser::Reset();
    Time::Reset();
    Prefs::OpenInMemory();
    Random::Seed(1);
}

// A level of five lanes whose only sequence never comes: the battle runs for ever and its gold
// covers anything.
void WriteStressLevel(const test::ScratchResources& res) {
    res.dir.Write("Data/Levels/LevelData.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<LevelDataCollection>
  <Levels>
    <Level>
      <LevelIndex>1</LevelIndex>
      <NumberOfLanes>5</NumberOfLanes>
      <NumberOfPositionsCanBuildUnitInLane>6</NumberOfPositionsCanBuildUnitInLane>
      <NumberOfUnitsAllowedDead>1000</NumberOfUnitsAllowedDead>
      <InitialGold>100000</InitialGold>
      <Waves><Wave><Sequences><Sequence><Time>1000000</Time><Enemies>
        <Enemy><EnemyID>01</EnemyID><Lane>1</Lane></Enemy>
      </Enemies></Sequence></Sequences></Wave></Waves>
    </Level>
  </Levels>
  <ListLevelDataHard/>
</LevelDataCollection>
)");
}

std::string Id(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The crowded battlefield: the stress level opened in the battle scene, a unit of every kind in
// turn on every position (placed as a drop places one), `enemies` enemies of the plain, quick,
// armoured and throwing kinds spread over the right half of the lanes (created as the spawner
// creates them). Nobody dies and no unit needs a reload, so the crowd stays as it is.
class StressBattle {
  public:
    explicit StressBattle(int enemies) {
        FreshProcess();
        WriteStressLevel(res_);
        engine_ = std::make_unique<Engine>();
        std::string error;
        if (!OpenBattle(*engine_, {1, false}, &error)) {
            error_ = error;
            return;
        }
        for (int i = 0; i < 600 && !Master::isGameStart; ++i) engine_->Tick(kFrame);
        GameplayController* battle = Master::Gameplay.Get();
        LaneController* lanes = Master::Lane.Get();
        if (!Master::isGameStart || !battle || !lanes) {
            error_ = "the stress battle did not start";
            return;
        }
        int kind = 0;
        for (auto& [position, unitObject] : lanes->listUnitAtPosition) {
            int lane = std::atoi(position->parent()->name.c_str() + 5);  // "Lane_<n>"
            GameObject* o = engine_->Instantiate(Master::GetUnitPrefabByID(Id(1 + kind++ % 8)),
                                                 battle->unitsRoot.Get());
            o->transform().SetPosition(position->transform().position());
            lanes->SetUnitAtPosition(position.Get(), o);
            lanes->SetCharacterAtLane(o, lane);
            UnitController* unit = o->GetComponent<UnitController>();
            unit->status.CurrentLane = lane;
            unit->SetActive(true);
            units_.push_back(unit);
        }
        const int kinds[] = {1, 2, 3, 4, 5};
        for (int i = 0; i < enemies; ++i) {
            int lane = 1 + i % kLanes;
            GameObject* o = engine_->Instantiate(
                Master::GetEnemyPrefabByID(Id(kinds[(i / kLanes) % 5])), battle->enemiesRoot.Get());
            float y = lanes->positionOfLane[lane]->transform().localPosition.y - 30;
            // From the front unit (the first of each lane attack at once) to the right edge.
            const int perLane = (enemies + kLanes - 1) / kLanes;
            startX_.push_back(kFrontX + (kFieldWidth - kFrontX) * static_cast<float>(i / kLanes) /
                                            static_cast<float>(perLane));
            o->transform().localPosition = {startX_.back(), y, 0};
            EnemyController* enemy = o->GetComponent<EnemyController>();
            enemy->status.CurrentLane = lane;
            lanes->SetCharacterAtLane(o, lane);
            enemies_.push_back(enemy);
        }
        engine_->Tick(kFrame);  // first frames: the records are read
        for (UnitController* u : units_) {
            u->data.Health = u->status.CurrentHealth = 1e9f;
            u->data.NumberOfAmmoToReload = -1;
        }
        for (EnemyController* e : enemies_) e->data.Health = e->status.CurrentHealth = 1e9f;
        for (int i = 0; i < 120; ++i) engine_->Tick(kFrame);  // under fire
    }
    ~StressBattle() {
        if (engine_) engine_->SendApplicationQuit();
        engine_.reset();
        Prefs::Close();
    }
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }

    // Back to the right for a new round of walking.
    void Regroup() {
        for (size_t i = 0; i < enemies_.size(); ++i)
            enemies_[i]->transform().localPosition.x = startX_[i];
    }
    int Bullets() {
        return static_cast<int>(
            Master::Gameplay->gameplayRoot->GetComponentsInChildren<BulletController>().size());
    }
    int Attacking() {
        int n = 0;
        for (EnemyController* e : enemies_) n += e->status.IsAttacking ? 1 : 0;
        return n;
    }
    int Characters() const { return static_cast<int>(units_.size() + enemies_.size()); }

  private:
    test::ScratchResources res_;
    std::unique_ptr<Engine> engine_;
    std::vector<UnitController*> units_;
    std::vector<EnemyController*> enemies_;
    std::vector<float> startX_;
    std::string error_;
};

// (a, b) One frame of the crowded battlefield, by number of enemies (30 units throughout).
void BM_StressBattleFrame(benchmark::State& state) {
    StressBattle battle(static_cast<int>(state.range(0)));
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    double bullets = 0, attacking = 0;
    int64_t samples = 0, frame = 0;
    for (auto _ : state) {
        battle.engine().Tick(kFrame);
        if (++frame % kFramesPerRound == 0) {
            state.PauseTiming();
            bullets += battle.Bullets();
            attacking += battle.Attacking();
            ++samples;
            battle.Regroup();
            state.ResumeTiming();
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["characters"] = battle.Characters();
    state.counters["tasks"] = static_cast<double>(battle.engine().scheduler().PendingCount());
    state.counters["objects"] = static_cast<double>(battle.engine().ObjectCount());
    if (samples) {
        state.counters["bullets"] = bullets / static_cast<double>(samples);
        state.counters["attacking"] = attacking / static_cast<double>(samples);
    }
}
BENCHMARK(BM_StressBattleFrame)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->ArgName("enemies")
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// (c) Level 1 played to its end by the reference bot, headless: game seconds per real second.
void BM_WholeLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0, realSeconds = 0;
    int victories = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshProcess();
        auto engine = std::make_unique<Engine>();
        std::string error;
        ReachLevel({1, false});
        if (!OpenBattle(*engine, {1, false}, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Bot bot(*engine);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        BattleSummary summary = PlayBattle(
            *engine, [&] { bot.BeforeFrame(); }, 1800);
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        gameSeconds += summary.gameTime;
        victories += summary.outcome == BattleOutcome::Victory ? 1 : 0;
        engine->SendApplicationQuit();
        engine.reset();
        Prefs::Close();
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["sim_to_real"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
    state.counters["victories"] = victories;
}
BENCHMARK(BM_WholeLevelHeadless)->Iterations(3)->Unit(benchmark::kMillisecond);

// (d) The crowded battlefield drawn offscreen at 1280 x 720 (the frame's simulation untimed).
void BM_StressBattleDraw(benchmark::State& state) {
    StressBattle battle(100);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();  // pictures load on the first frame
    // A screen shake leaves the battle camera off its place (it offsets the camera from its
    // parent's origin); it is put back over the field's centre, world (0, 0), before each drawing
    // so the frame shows the battlefield.
    Transform& camera = Master::Gameplay->camera->transform();
    int64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.engine().Tick(kFrame);
        if (++frame % kFramesPerRound == 0) battle.Regroup();
        camera.SetPosition({0, 0, camera.position().z});
        state.ResumeTiming();
        r.DrawNow();
    }
    state.counters["items"] = static_cast<double>(r.LastDrawCount());
}
BENCHMARK(BM_StressBattleDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
