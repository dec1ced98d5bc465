#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The balance run: every level played headless by the reference bot and with no input, on several
// seeds, each battle in a holdline-sim child of its own. This half reads the children's summary
// lines and sums them up per level; BalanceRun.h spawns them.
namespace hl::balance {

// Targets the shipped levels are tuned to; a run that misses one ends with its own status.
constexpr double kMinGameTime = 60;   // seconds of game time the bot takes on a normal level
constexpr double kMaxGameTime = 240;  // ... at most
constexpr int kTimeGroup = 10;        // later levels longer: the mean by this many levels grows

// One battle as its child's summary line tells it.
struct Battle {
    std::string outcome;  // victory, defeat, timeout
    int unitsLost = 0;
    double gameTime = 0;
    int stars = 0;
};

// Reads "outcome=... units_lost=... game_time=... stars=..." (the other fields are skipped); none
// when a field is missing.
std::optional<Battle> ParseSummaryLine(const std::string& line);

// Stars a victory earns for its losses, when the summary could not read them off the result dialog
// (the last level plays the ending instead).
int StarsOf(const Battle& battle, int allowedDead);

struct Row {
    int level = 0;
    bool hard = false;
    int seeds = 0;
    int botWins = 0;
    int minStars = 0;  // over the seeds, 0 for a lost one
    double meanStars = 0, meanUnitsLost = 0, meanGameTime = 0;
    int noInputWins = 0;         // battles won with no input at all, out of seeds
    std::string noInputOutcome;  // "defeat", or e.g. "victory 2/5", "timeout 5/5"
};

// Sums up the battles of one level and difficulty (the bot's and the no-input ones, seed by seed).
Row Tabulate(int level, bool hard, int allowedDead, const std::vector<Battle>& bot,
             const std::vector<Battle>& noInput);

// The table, one row a level and difficulty, with its header line.
void WriteCsv(std::ostream& out, const std::vector<Row>& rows);

// What the rows miss of the targets, one short text each (empty: all held). A hard level must be
// harder for the bot than its normal level: fewer stars or more units lost. The normal levels'
// mean game time by kTimeGroup levels must grow (a last, shorter group counts too).
std::vector<std::string> MissedTargets(const std::vector<Row>& rows);

// The one line that sums the run up.
std::string SummaryLine(const std::vector<Row>& rows, const std::vector<std::string>& missed,
                        double wallSeconds, int children);

}  // namespace hl::balance
