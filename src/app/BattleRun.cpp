/*
 * Checks that a level exists, prepares the stored progress and the scene for it, then steps the
 * engine frame by frame until the battle and its result dialog are done. The functions share state
 * through the Master controllers and flags, so OpenBattle has to succeed before PlayBattle runs.
 * PlayBattle polls BattleState after each tick and returns a summary. PlayResult needs that
 * summary: its outcome decides whether to wait for a dialog, and its starting currencies are the
 * baseline for what was paid.
 */
#include "app/BattleRun.h"

#include <time.h>

#include <algorithm>
#include <optional>

#include "app/Driver.h"
#include "battle/GameplayController.h"
#include "battle/LevelController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/CatalogueLoader.h"
#include "data/LevelData.h"
#include "data/LevelDataController.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/LevelCompleteDialog.h"
#include "screens/UIController.h"

namespace hl {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kLastLevelKey = "LastLevel";

// Skips empty entries and returns the first showing dialog that carries the component, or null.
// The pointer is not owned, so callers look it up again after ticking.
LevelCompleteDialog* OpenResult() {
    for (const Ref<GameObject>& d : UIController::Dialog::listDialogShowing)
        if (auto* result = d ? d->GetComponent<LevelCompleteDialog>() : nullptr) return result;
    return nullptr;
}

// Counts processor time used by the whole process, all threads included, so time spent asleep does
// not add to it. Only the difference between two readings is meaningful.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

bool LevelExists(const BattleChoice& choice, std::string* error) {
    std::optional<LevelDataCollection> catalogue;
    if (!LoadCatalogue(LevelDataController::kResourcePath, LevelDataCollection::kRootName,
                       catalogue)) {
        *error = "the level catalogue '" + std::string(LevelDataController::kResourcePath) +
                 "' cannot be read";
        return false;
    }
    const auto& levels = choice.hard ? catalogue->ListLevelDataHard : catalogue->ListLevelData;
    // Levels are 1-based, so a list of 40 accepts 1 to 40; the lower bound is what turns 0 away.
    if (choice.level >= 1 && static_cast<size_t>(choice.level) <= levels.size()) return true;
    *error = "there is no level " + std::to_string(choice.level) + " in the " +
             (choice.hard ? "hard" : "normal") + " list; it holds levels 1 to " +
             std::to_string(levels.size());
    return false;
}

void ReachLevel(const BattleChoice& choice) {
    // With 2 stored, choosing level 5 stores 4; with 7 stored, it stays 7. The hard flag plays no
    // part here.
    int reached = std::max(Prefs::GetInt(kLastLevelKey, 0), choice.level - 1);
    Prefs::SetInt(kLastLevelKey, reached);
    Prefs::Save();
}

bool OpenBattle(Engine& engine, const BattleChoice& choice, std::string* error) {
    // Set before the load so that anything reading the flag while the scene loads sees the chosen
    // difficulty. It stays set if the load fails.
    Master::isHardMode = choice.hard;
    if (!engine.LoadSceneNow("Play", error)) return false;
    LevelDataController* levels = Master::LevelData.Get();
    if (!levels) {
        *error = "the battle scene holds no level catalogue";
        return false;
    }
    levels->currentLevel = choice.level;
    return true;
}

const char* OutcomeName(BattleOutcome outcome) {
    switch (outcome) {
        case BattleOutcome::Running:
            return "running";
        case BattleOutcome::Victory:
            return "victory";
        case BattleOutcome::Defeat:
            return "defeat";
        case BattleOutcome::Timeout:
            return "timeout";
    }
    return "?";
}

BattleOutcome BattleState() {
    GameplayController* battle = Master::Gameplay.Get();
    if (!battle || Master::isGameStart || !Master::isLevelComplete) return BattleOutcome::Running;
    LevelController* level = Master::Level.Get();
    // With 3 allowed, two dead units still win and the third loses. Without a level controller the
    // limit is 0, which any count meets, so the result is Defeat.
    int allowedDead = level ? level->currentLevelData.NumberOfUnitsAllowedDead : 0;
    // A single escaped enemy loses, even the last one of the last wave.
    if (battle->zombiesEscaped >= 1 || battle->unitsDead >= allowedDead)
        return BattleOutcome::Defeat;
    return BattleOutcome::Victory;
}

BattleSummary PlayBattle(Engine& engine, const std::function<void()>& beforeFrame,
                         double maxGameSeconds, int64_t maxFrames) {
    BattleSummary summary;
    // The clock is not assumed to start at zero, so durations are differences from this reading.
    const double startTime = Time::time;
    const double startCpu = CpuSeconds();
    if (StatsController* stats = Master::Stats.Get()) {
        summary.gemsAtStart = stats->Gem();
        summary.starsAtStart = stats->Star();
    }
    while (maxFrames < 0 || summary.frames < maxFrames) {
        if (beforeFrame) beforeFrame();
        engine.Tick(kFrame);
        ++summary.frames;
        // The battle's first frame has reset the flags a previous battle left.
        summary.outcome = BattleState();
        // Tested before the time limit, so a battle decided on the very frame that reaches the
        // limit keeps its real outcome.
        if (summary.outcome != BattleOutcome::Running) break;
        if (Time::time - startTime >= maxGameSeconds) {
            summary.outcome = BattleOutcome::Timeout;
            break;
        }
    }
    // A maxFrames of 0 runs no frame, and the guard avoids dividing by zero.
    summary.cpuUsPerFrame =
        summary.frames ? (CpuSeconds() - startCpu) * 1e6 / static_cast<double>(summary.frames) : 0;
    summary.gameTime = Time::time - startTime;
    if (GameplayController* battle = Master::Gameplay.Get()) {
        summary.unitsLost = battle->unitsDead;
        summary.enemiesEscaped = battle->zombiesEscaped;
        summary.goldEnd = battle->gold;
    }
    return summary;
}

ResultSummary PlayResult(Engine& engine, const BattleSummary& battle, double maxRealSeconds) {
    ResultSummary result;
    if (battle.outcome != BattleOutcome::Victory && battle.outcome != BattleOutcome::Defeat)
        return result;
    Driver driver(engine);
    auto buttonsIn = [] {
        LevelCompleteDialog* dialog = OpenResult();
        return dialog && dialog->isCanClick;
    };
    // The reveal waits for each notice to be acknowledged; between notices it runs on its own.
    const int deadline = static_cast<int>(maxRealSeconds / Driver::kFrame);
    for (int frame = 0; frame < deadline && !buttonsIn(); ++frame) {
        // A notice sliding in is not on screen yet.
        if (OpenResult() && driver.ScreenPointOf("OkButton")) {
            driver.Tap("OkButton");
            // With the loop's own increment, each tap uses up three frames of the deadline.
            frame += 2;
            continue;
        }
        engine.Tick(Driver::kFrame);
    }
    // Also reached when the wait ran out, so a dialog still mid-reveal counts as shown, with the
    // stars it holds at that moment.
    LevelCompleteDialog* dialog = OpenResult();
    if (!dialog) return result;
    result.shown = true;
    result.stars = dialog->star;
    if (StatsController* stats = Master::Stats.Get()) {
        result.gemsPaid = stats->Gem() - battle.gemsAtStart;
        result.starsPaid = stats->Star() - battle.starsAtStart;
    }
    return result;
}

}  // namespace hl
