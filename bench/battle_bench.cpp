// Cost of the battle: one frame of a crowded battlefield (every position of five lanes holding a
// unit, enemies walking and attacking, the bullets they cause), its growth with the number of
// enemies, the same frame with the crowd frozen and under an air strike, a whole level played
// headless by the reference bot, and the offscreen drawn frame of the crowded battlefield, also
// with the battle's screen (gold, lost units, level, enemy progress, the cards) checked drawn.
// Built through the real battle scene and the real templates; skills are used from their cards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "StressBattle.h"
#include "app/BattleRun.h"
#include "app/Bot.h"
#include "battle/UnitSelect.h"
#include "data/SkillDataController.h"
#include "platform/render/Renderer.h"

using namespace hl;
using namespace hl::bench;

namespace {

// One frame of the crowded battlefield, by number of enemies (30 units throughout).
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

// Objects and scheduled tasks of the engine, sampled each time a skill is cast again, to see
// whether a cast leaves anything behind.
struct CastLedger {
    int casts = 0;
    double firstObjects = 0, lastObjects = 0, firstTasks = 0, lastTasks = 0;
    void Record(Engine& engine) {
        lastObjects = static_cast<double>(engine.ObjectCount());
        lastTasks = static_cast<double>(engine.scheduler().PendingCount());
        if (casts++ == 0) firstObjects = lastObjects, firstTasks = lastTasks;
    }
    void Report(benchmark::State& state) const {
        state.counters["casts"] = casts;
        if (casts < 2) return;
        state.counters["objects_per_cast"] = (lastObjects - firstObjects) / (casts - 1);
        state.counters["tasks_per_cast"] = (lastTasks - firstTasks) / (casts - 1);
    }
};

// The crowded battlefield of 100 enemies frozen by freeze circles cast from the card, as
// many as it takes to hold every enemy that can freeze (the frost-proof kind walks on). A freeze
// lasts the circle's freeze time from its release; the circles are cast again, untimed, once the
// first of them thaws, and before that every enemy that can freeze is checked still frozen.
void BM_FrozenCrowdFrame(benchmark::State& state) {
    StressBattle battle(100, kSeasonedPlayer);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    const double freezeTime = Master::SkillData->skill_02_data.FreezeTime;
    CastLedger ledger;
    int circles = 0, frozenMin = battle.Freezable();
    double thawAt = 0;
    auto freeze = [&] {
        circles = battle.FreezeCrowd();
        thawAt = battle.firstFreezeAt() + freezeTime;
        ledger.Record(battle.engine());
    };
    freeze();
    if (circles == 0) {
        state.SkipWithError("the freeze circle could not be cast");
        return;
    }
    for (auto _ : state) {
        battle.engine().Tick(kFrame);
        if (Time::time + 2 * kFrame >= thawAt) {
            state.PauseTiming();
            frozenMin = std::min(frozenMin, battle.Frozen());
            freeze();
            state.ResumeTiming();
        }
    }
    frozenMin = std::min(frozenMin, battle.Frozen());
    ledger.Report(state);
    state.counters["circles"] = circles;
    state.counters["frozen_min"] = frozenMin;
    state.counters["frost_proof"] =
        static_cast<double>(battle.enemies().size()) - battle.Freezable();
    state.counters["bullets"] = battle.Bullets();
    state.counters["freeze_s"] = freezeTime;
}
BENCHMARK(BM_FrozenCrowdFrame)->Unit(benchmark::kMicrosecond);

// The crowded battlefield of 100 enemies under an air strike cast from the card over the
// middle lane: the plane crossing and its rockets falling and bursting over the lane's enemies
// (the top-level zone is wider than the field, so rockets fall all along the flight). A new
// strike is cast, untimed, as soon as the last rocket of the previous one is gone.
void BM_AirStrikeFrame(benchmark::State& state) {
    StressBattle battle(100, kSeasonedPlayer);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    // Over the middle lane (enemy i walks lane 1 + i % 5), halfway along its enemies.
    Vec2 target;
    int inLane = 0;
    for (size_t i = 2; i < battle.enemies().size(); i += kLanes, ++inLane)
        target = target + StressBattle::BodyCentre(battle.enemies()[i]);
    target = target * (1.0f / static_cast<float>(inLane));
    CastLedger ledger;
    auto strike = [&] {
        ledger.Record(battle.engine());
        return battle.Cast("03", target);
    };
    if (!strike()) {
        state.SkipWithError("the air strike could not be cast");
        return;
    }
    double rockets = 0, planes = 0;
    int64_t samples = 0, frame = 0;
    const GameObject* skills = battle.SkillsRoot();
    for (auto _ : state) {
        battle.engine().Tick(kFrame);
        ++frame;
        const bool over = skills->children().empty();
        if (over || frame % 8 == 0 || frame % kFramesPerRound == 0) {
            state.PauseTiming();
            if (frame % 8 == 0) {
                rockets += battle.SkillObjects("Skill_03_Rocket");
                planes += battle.SkillObjects("Skill_03_Airplane");
                ++samples;
            }
            if (frame % kFramesPerRound == 0) battle.Regroup();
            if (over) strike();
            state.ResumeTiming();
        }
    }
    ledger.Report(state);
    state.counters["frames_per_strike"] = static_cast<double>(frame) / ledger.casts;
    if (samples) {
        state.counters["rockets"] = rockets / static_cast<double>(samples);
        state.counters["plane_share"] = planes / static_cast<double>(samples);
    }
    state.counters["bullets"] = battle.Bullets();
}
BENCHMARK(BM_AirStrikeFrame)->Unit(benchmark::kMicrosecond);

// Level 1 played to its end by the reference bot, headless: game seconds per real second.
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

// Draws the battle offscreen at 1280 x 720, the frame's simulation untimed. The screen shake of
// the enemies' blows jitters the cameras a few pixels about their places, as in the game.
void DrawBattle(benchmark::State& state, StressBattle& battle, Renderer& r) {
    int64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.engine().Tick(kFrame);
        if (++frame % kFramesPerRound == 0) battle.Regroup();
        state.ResumeTiming();
        r.DrawNow();
    }
    state.counters["items"] = static_cast<double>(r.LastDrawCount());
}

// The crowded battlefield drawn offscreen (a new player's cards).
void BM_StressBattleDraw(benchmark::State& state) {
    StressBattle battle(100);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();  // pictures load on the first frame
    DrawBattle(state, battle, r);
}
BENCHMARK(BM_StressBattleDraw)->Unit(benchmark::kMillisecond);

// The whole battle screen drawn offscreen: backdrop, crowd, the unit and skill cards of a
// seasoned player and the screen's own camera with gold, lost units, level number and enemy
// progress, each checked among the drawn items first. With HOLDLINE_BENCH_SHOT set to a path,
// the first frame is also written there as a PNG.
void BM_BattleWithHudDraw(benchmark::State& state) {
    StressBattle battle(100, kSeasonedPlayer);
    if (!battle.error().empty()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();
    const std::vector<std::string> drawn = r.LastDrawnObjects();
    auto times = [&](const std::string& name) {
        return static_cast<int>(std::count(drawn.begin(), drawn.end(), name));
    };
    static const char* kScreen[] = {"BG",
                                    "TopBar",
                                    "PauseButton",
                                    "TotalGoldValue",
                                    "UnitsDeadValue",
                                    "LevelIndexLabel",
                                    "ZombieProgressSlider",
                                    "ZombieIcon"};
    for (const char* part : kScreen)
        if (times(part) == 0) {
            state.SkipWithError((std::string("not drawn: ") + part).c_str());
            return;
        }
    GameObject* root = Master::Gameplay->gameplayRoot.Get();
    const size_t cards = root->GetComponentsInChildren<UnitSelect>().size() +
                         root->GetComponentsInChildren<SkillSelect>().size();
    if (cards < 4 || static_cast<size_t>(times("Frame")) < cards) {
        state.SkipWithError("the cards are not all drawn");
        return;
    }
    if (const char* shot = std::getenv("HOLDLINE_BENCH_SHOT")) {
        std::string error;
        if (!r.SaveScreenshot(shot, &error)) spdlog::error("screenshot: {}", error);
    }
    DrawBattle(state, battle, r);
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_BattleWithHudDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
