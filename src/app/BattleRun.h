#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Engine.h"

namespace hl {

// Opening a battle straight from the command line, without the menu's level select, and playing it
// to its end headless. Shared by holdline-sim, the desktop game's --level, tests and benches.

struct BattleChoice {
    int level = 1;  // 1-based, in the normal or the hard list
    bool hard = false;
};

// True when the chosen list of the level catalogue has the level; otherwise a message naming the
// lists' sizes. Needs the resource roots (after Boot or in a test).
bool LevelExists(const BattleChoice& choice, std::string* error);

// Gives the open store the progress of a player who has reached the level: the last completed
// level is raised to level − 1 (never lowered), so the units unlocked by then have cards.
void ReachLevel(const BattleChoice& choice);

// Sets the difficulty, loads the battle scene "Play" and makes the level the one being played,
// before any of the scene's first frames. False with a message when the scene cannot be loaded or
// holds no level catalogue.
bool OpenBattle(Engine& engine, const BattleChoice& choice, std::string* error);

enum class BattleOutcome { Running, Victory, Defeat, Timeout };
const char* OutcomeName(BattleOutcome outcome);

// What the battle's controller has decided so far: Running until the end of the level has been
// detected, then Victory or Defeat from the same counters the result dialog reads.
BattleOutcome BattleState();

struct BattleSummary {
    BattleOutcome outcome = BattleOutcome::Running;
    int unitsLost = 0;
    int enemiesEscaped = 0;
    int goldEnd = 0;
    double gameTime = 0;  // scaled seconds since the battle scene loaded
    int64_t frames = 0;
    double cpuUsPerFrame = 0;               // process CPU time per frame of the run
    int gemsAtStart = 0, starsAtStart = 0;  // the store's currencies before the first frame
};

// Runs frames of a fixed 1/60 s, calling beforeFrame (the player's input, may be empty) before
// each, until the battle is over, maxGameSeconds of game time have passed (Timeout) or maxFrames
// frames have run (a negative count: no limit; the outcome then reads Running).
BattleSummary PlayBattle(Engine& engine, const std::function<void()>& beforeFrame,
                         double maxGameSeconds, int64_t maxFrames = -1);

// What the result dialog showed and paid. `shown` is false when no result dialog came (a timeout,
// or no dialog within the wait); the amounts paid are the store's change since the battle began.
struct ResultSummary {
    bool shown = false;
    int stars = 0;  // stars earned, as the dialog reveals them (0 on a defeat)
    int gemsPaid = 0, starsPaid = 0;
};

// After a battle that ended: lets the result dialog open and play its reveal in real time, tapping
// the "OkButton" of each unlock notice on the way as a player would, until its buttons have come in
// or maxRealSeconds have passed.
ResultSummary PlayResult(Engine& engine, const BattleSummary& battle, double maxRealSeconds = 30);

}  // namespace hl
