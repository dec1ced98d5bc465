/*
 * Plays the catalogue's levels in child processes of this same program and reports how they went.
 * RunBalance builds one list of command lines, hands it to RunChildren, then walks that list in
 * the same order to group the battles into one row per level and difficulty. The table and the
 * summary line are written only after every child has given a usable battle. A failure on the way
 * returns kBalanceCannotRun with the reason in *error.
 */
#include "app/BalanceRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Balance.h"
#include "app/ChildRuns.h"
#include "data/CatalogueLoader.h"
#include "data/LevelData.h"
#include "data/LevelDataController.h"

namespace hl {

namespace {

std::string SelfPath() {
    std::string path(4096, '\0');
    // readlink adds no terminating zero and returns -1 on failure, so the string is cut to the
    // returned length or emptied; RunBalance takes an empty path as a failure.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    path.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return path;
}

std::string Number(double v) {
    char buf[32];
    // %g drops trailing zeros, so 600.0 is passed to the child as "600".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The battle's summary line in a child's output, if it printed one.
std::optional<balance::Battle> BattleOf(const ChildRun& run) {
    // Only the last match counts, and it must start a line; if it sits in the middle of one, there
    // is no battle.
    size_t at = run.output.rfind("outcome=");
    if (at == std::string::npos || (at > 0 && run.output[at - 1] != '\n')) return std::nullopt;
    // When no newline follows, find returns npos and the length runs past the end; substr then
    // takes the rest of the output.
    return balance::ParseSummaryLine(run.output.substr(at, run.output.find('\n', at) - at));
}

}  // namespace

int RunBalance(const BalanceOptions& options, std::string* error) {
    std::optional<LevelDataCollection> catalogue;
    if (!LoadCatalogue(LevelDataController::kResourcePath, LevelDataCollection::kRootName,
                       catalogue)) {
        *error = "the level catalogue cannot be read";
        return kBalanceCannotRun;
    }
    // The file is opened first, so a bad path fails before the battles are played.
    std::ofstream file;
    if (!options.out.empty()) {
        file.open(options.out);
        if (!file) {
            *error = "cannot write '" + options.out + "'";
            return kBalanceCannotRun;
        }
    }
    const std::string self = SelfPath();
    if (self.empty()) {
        *error = "cannot find this program's own path to run its children";
        return kBalanceCannotRun;
    }
    struct Level {
        int level;
        bool hard;
        int allowedDead;
    };
    std::vector<Level> levels;
    for (bool hard : {false, true}) {
        if (hard && !options.hard) break;
        const auto& list = hard ? catalogue->ListLevelDataHard : catalogue->ListLevelData;
        // The position in the list gives the level number, so index 0 is level 1.
        for (size_t i = 0; i < list.size(); ++i)
            levels.push_back({static_cast<int>(i) + 1, hard, list[i].NumberOfUnitsAllowedDead});
    }
    // Runs of one level in order: the bot's on each seed, then the no-input ones.
    std::vector<ChildRun> runs;
    for (const Level& l : levels)
        for (const char* bot : {"basic", "none"})
            for (int seed = 1; seed <= options.seeds; ++seed) {
                ChildRun run;
                run.argv = {self,
                            "--scene",
                            "Play",
                            "--level",
                            std::to_string(l.level),
                            "--seed",
                            std::to_string(seed),
                            "--bot",
                            bot,
                            "--time-cap",
                            Number(options.timeCap),
                            "--log-level",
                            "off"};
                if (l.hard) run.argv.push_back("--hard");
                run.argv.insert(run.argv.end(), options.childArgs.begin(), options.childArgs.end());
                runs.push_back(std::move(run));
            }
    // A positive setting is used as given. Otherwise the hardware thread count, which may be
    // reported as 0, is held between 1 and kMaxParallel.
    int parallel = options.parallel;
    if (parallel <= 0)
        parallel =
            std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxParallel);
    const auto start = std::chrono::steady_clock::now();
    RunChildren(runs, parallel);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<balance::Row> rows;
    // Runs on across all levels and must follow the order in which runs was filled: with 5 seeds,
    // 0 to 4 are the first level's bot battles, 5 to 9 its no-input ones, and 10 starts the next
    // level.
    size_t at = 0;
    for (const Level& l : levels) {
        std::vector<balance::Battle> bot, none;
        for (int pass = 0; pass < 2; ++pass)
            for (int seed = 1; seed <= options.seeds; ++seed, ++at) {
                // Statuses 0, 3 and 4 are a battle's outcomes; anything else is a failed run.
                const ChildRun& run = runs[at];
                auto battle = BattleOf(run);
                // One failed child ends the whole run before any table is written, so no row is
                // averaged over fewer seeds than the others.
                if (!battle || (run.status != 0 && run.status != 3 && run.status != 4)) {
                    *error = "level " + std::to_string(l.level) + (l.hard ? " hard" : "") +
                             " seed " + std::to_string(seed) + " did not run (status " +
                             std::to_string(run.status) + "): " + run.output;
                    return kBalanceCannotRun;
                }
                (pass == 0 ? bot : none).push_back(*battle);
            }
        rows.push_back(balance::Tabulate(l.level, l.hard, l.allowedDead, bot, none));
    }
    if (options.out.empty()) {
        balance::WriteCsv(std::cout, rows);
    } else {
        balance::WriteCsv(file, rows);
        // Output is buffered, so a write error such as a full disk may show only at the flush.
        if (!file.flush()) {
            *error = "cannot write '" + options.out + "'";
            return kBalanceCannotRun;
        }
    }
    const auto missed = balance::MissedTargets(rows);
    std::cout << balance::SummaryLine(rows, missed, wall, parallel) << std::endl;
    // Missed targets are a result, not an error: *error stays untouched and the status alone tells
    // the caller.
    return missed.empty() ? kBalanceHeld : kBalanceMissed;
}

}  // namespace hl
