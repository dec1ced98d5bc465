// The balance run: its table from a tiny level document played by real holdline-sim children, its
// targets, and the input it refuses.
#include "app/Balance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Standard output of holdline-sim with the arguments; rc is its exit status.
std::string Sim(const std::string& args, int* rc) {
    const std::string cmd =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOLDLINE_CONFIG= '" HOLDLINE_SIM "' " + args +
        " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Two short levels of walkers, in both lists: quick to play, and far too short for the targets.
TEST(BalanceRun, PlaysEveryLevelOfTheDocumentInBothModesAndWritesOneRowEach) {
    test::TempDir overlay;
    test::TestLevel one{
        .lanes = 3, .positions = 7, .allowedDead = 3, .gold = 300, .waves = {{{2, {{"01", 2}}}}}};
    test::TestLevel two = one;
    two.waves = {{{2, {{"01", 1}}}, {3, {{"01", 3}}}}};
    overlay.Write("Data/Levels/LevelData.xml", test::LevelDocument({one, two}, {one, two}));
    const fs::path csv = overlay.path() / "balance.csv";

    int rc = -1;
    const std::string out = Sim("--balance --hard --seeds 2 --jobs 4 --overlay '" +
                                    overlay.path().string() + "' --out '" + csv.string() + "'",
                                &rc);
    EXPECT_EQ(rc, 5) << "the levels are too short for the targets: " << out;
    EXPECT_EQ(out.rfind("balance: normal ", 0), 0u) << out;
    EXPECT_NE(out.find("; hard "), std::string::npos) << out;
    EXPECT_NE(out.find("targets missed"), std::string::npos) << out;

    const auto rows = ReadCsv(csv);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"level", "mode", "seeds", "bot_wins", "min_stars",
                                                 "mean_stars", "mean_units_lost", "mean_game_time",
                                                 "no_input_outcome"}));
    const std::vector<std::pair<std::string, std::string>> order = {
        {"1", "normal"}, {"2", "normal"}, {"1", "hard"}, {"2", "hard"}};
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), rows[0].size()) << i;
        EXPECT_EQ(row[0], order[i].first);
        EXPECT_EQ(row[1], order[i].second);
        EXPECT_EQ(row[2], "2");
        EXPECT_EQ(row[3], "2") << "the bot wins a walker's level";
        EXPECT_EQ(row[4], "3");
        EXPECT_GT(std::stod(row[7]), 2.0);
        EXPECT_EQ(row[8], "defeat") << "a walker nobody stops walks off";
    }
}

TEST(BalanceRun, RefusesInputItCannotUse) {
    struct Case {
        const char* args;
        int status;
        const char* why;
    };
    for (const Case& c : {
             Case{"--balance --level 3", 2, "a level of its own"},
             Case{"--balance --bot basic", 2, "a bot of its own"},
             Case{"--balance --scene Menu", 2, "another scene"},
             Case{"--balance --seeds 0", 2, "no seeds"},
             Case{"--balance --jobs -1", 2, "negative parallel runs"},
             Case{"--seeds 3", 2, "seeds without a balance run"},
             Case{"--scene Play --level 1 --bot none --out x.csv", 2, "a table without one"},
             Case{"--balance --overlay /nonexistent-overlay", 2, "an overlay that is not there"},
             Case{"--balance --out /nonexistent-dir/balance.csv", 1,
                  "a table that cannot be written"},
         }) {
        int rc = -1;
        const std::string out = Sim(c.args, &rc);
        EXPECT_EQ(rc, c.status) << c.why << ": " << out;
    }
}

// The targets: every normal level won on every seed, none won with no input, a hard level harder
// for the bot than its normal one (fewer stars or more losses), a normal battle one to four
// minutes long.
TEST(BalanceTargets, NameEveryLevelThatMissesOne) {
    auto row = [](int level, bool hard, int wins, double stars, double lost, double time,
                  int noInputWins = 0) {
        balance::Row r;
        r.level = level;
        r.hard = hard;
        r.seeds = 5;
        r.botWins = wins;
        r.meanStars = stars;
        r.meanUnitsLost = lost;
        r.meanGameTime = time;
        r.noInputWins = noInputWins;
        return r;
    };
    const std::vector<balance::Row> rows = {
        row(1, false, 5, 3, 0, 90),     row(1, true, 5, 3, 1, 100),  // more losses: harder
        row(2, false, 4, 2, 1, 100),    row(2, true, 0, 0, 4, 80),   // a normal seed lost
        row(3, false, 5, 2, 2, 300),    row(3, true, 5, 3, 1, 120),  // too long; hard easier
        row(4, false, 5, 3, 0, 100, 1), row(4, true, 5, 2.5, 0, 90, 2),
    };
    EXPECT_EQ(balance::MissedTargets(rows),
              (std::vector<std::string>{"normal 2 won 4/5", "normal 3 takes 300 s",
                                        "hard 3 is no harder than normal",
                                        "normal 4 won with no input", "hard 4 won with no input"}));
    EXPECT_TRUE(balance::MissedTargets({rows[0], rows[1]}).empty());
}

// Later levels take longer: the normal levels' mean time by ten levels grows (hard ones aside).
TEST(BalanceTargets, TheMeanTimeByTenLevelsMustGrow) {
    struct Case {
        std::vector<double> groupTimes;  // every normal level of a group takes its group's time
        std::vector<std::string> missed;
    };
    const std::vector<Case> cases = {
        {{120, 150, 180, 210}, {}},
        {{167, 172, 164, 135}, {"normal time by 10 levels does not grow (167, 172, 164, 135 s)"}},
        {{150, 150}, {"normal time by 10 levels does not grow (150, 150 s)"}},
    };
    for (const Case& c : cases) {
        std::vector<balance::Row> rows;
        for (size_t g = 0; g < c.groupTimes.size(); ++g)
            for (int i = 1; i <= balance::kTimeGroup; ++i)
                for (bool hard : {false, true}) {
                    balance::Row r;
                    r.level = static_cast<int>(g) * balance::kTimeGroup + i;
                    r.hard = hard;
                    r.seeds = r.botWins = 5;
                    r.meanStars = hard ? 2 : 3;
                    // The hard levels' times fall; only the normal ones count.
                    r.meanGameTime = hard ? 230 - 20.0 * static_cast<double>(g) : c.groupTimes[g];
                    rows.push_back(r);
                }
        EXPECT_EQ(balance::MissedTargets(rows), c.missed) << c.groupTimes.front();
    }
}

TEST(BalanceTargets, ASummaryLineIsReadAndTheLastLevelsStarsComeFromItsLosses) {
    auto battle = balance::ParseSummaryLine(
        "outcome=victory level=40 hard=0 seed=1 units_lost=3 enemies_escaped=0 gold_end=10 "
        "game_time=201.5 frames=12090 placed=9 stars=0 gems_paid=0 stars_paid=0");
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->unitsLost, 3);
    EXPECT_DOUBLE_EQ(battle->gameTime, 201.5);
    // The ending plays instead of the result dialog: 3 of 12 lost is 25 %, two stars.
    EXPECT_EQ(balance::StarsOf(*battle, 12), 2);
    battle->outcome = "defeat";
    EXPECT_EQ(balance::StarsOf(*battle, 12), 0);
    EXPECT_FALSE(balance::ParseSummaryLine("outcome=victory units_lost=2 stars=1"));
    EXPECT_FALSE(balance::ParseSummaryLine("scene=Play frames=60"));
}

}  // namespace
}  // namespace hl
