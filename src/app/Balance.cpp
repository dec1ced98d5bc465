/*
 * Turns the summary lines of single battles into per-level rows, and the rows into a CSV table, a
 * list of missed targets and one closing line. ParseSummaryLine yields the battles, Tabulate takes
 * them in two groups, bot and no input, and its rows feed the reports. SummaryLine needs the list
 * that MissedTargets returns, so that one runs first. The functions share no state and work on
 * their arguments alone.
 */
#include "app/Balance.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "screens/LevelCompleteDialog.h"

namespace hl::balance {

namespace {

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

const char* ModeName(bool hard) { return hard ? "hard" : "normal"; }

}  // namespace

// Splits the line at whitespace and each word at its first '='; words without one are dropped, and
// a repeated key keeps its last value.
std::optional<Battle> ParseSummaryLine(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        auto eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    for (const char* key : {"outcome", "units_lost", "game_time", "stars"})
        if (!fields.count(key)) return std::nullopt;
    Battle b;
    // stoi and stod throw on text that does not start with a number and on values out of range, so
    // an empty "stars=" gives no battle, not a zero.
    try {
        b.outcome = fields["outcome"];
        b.unitsLost = std::stoi(fields["units_lost"]);
        b.gameTime = std::stod(fields["game_time"]);
        b.stars = std::stoi(fields["stars"]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return b;
}

int StarsOf(const Battle& battle, int allowedDead) {
    if (battle.outcome != "victory") return 0;
    if (battle.stars > 0) return battle.stars;
    // The limit passed on is at least 1, so a level that allows 0 dead is rated as one that allows
    // 1.
    return LevelCompleteDialog::StarsForLosses(battle.unitsLost, std::max(1, allowedDead));
}

Row Tabulate(int level, bool hard, int allowedDead, const std::vector<Battle>& bot,
             const std::vector<Battle>& noInput) {
    Row row;
    row.level = level;
    row.hard = hard;
    row.seeds = static_cast<int>(bot.size());
    // Starts at 3 so that std::min can only lower it. A lost battle scores 0 and takes part in the
    // means too: stars 3, 3 and 0 give a minimum of 0 and a mean of 2.
    row.minStars = bot.empty() ? 0 : 3;
    for (const Battle& b : bot) {
        const int stars = StarsOf(b, allowedDead);
        row.botWins += b.outcome == "victory";
        row.minStars = std::min(row.minStars, stars);
        row.meanStars += stars;
        row.meanUnitsLost += b.unitsLost;
        row.meanGameTime += b.gameTime;
    }
    if (!bot.empty()) {
        const double n = static_cast<double>(bot.size());
        row.meanStars /= n;
        row.meanUnitsLost /= n;
        row.meanGameTime /= n;
    }
    // The commonest outcome names the column; any other one is counted beside it.
    std::map<std::string, int> outcomes;
    for (const Battle& b : noInput) ++outcomes[b.outcome];
    row.noInputWins = outcomes["victory"];
    // Reading the victory count above inserts a zero entry when no battle was won; without this
    // the text would say "victory 0/5".
    std::erase_if(outcomes, [](const auto& o) { return o.second == 0; });
    const int runs = static_cast<int>(noInput.size());
    // The map yields outcomes in alphabetical order: three defeats and two timeouts in five runs
    // read "defeat 3/5 timeout 2/5", five defeats just "defeat".
    for (const auto& [outcome, count] : outcomes) {
        if (!row.noInputOutcome.empty()) row.noInputOutcome += " ";
        row.noInputOutcome +=
            count == runs ? outcome
                          : outcome + " " + std::to_string(count) + "/" + std::to_string(runs);
    }
    if (row.noInputOutcome.empty()) row.noInputOutcome = "none";
    return row;
}

void WriteCsv(std::ostream& out, const std::vector<Row>& rows) {
    out << "level,mode,seeds,bot_wins,min_stars,mean_stars,mean_units_lost,mean_game_time,"
           "no_input_outcome\n";
    for (const Row& r : rows)
        out << r.level << ',' << ModeName(r.hard) << ',' << r.seeds << ',' << r.botWins << ','
            << r.minStars << ',' << Fixed(r.meanStars, 2) << ',' << Fixed(r.meanUnitsLost, 2) << ','
            << Fixed(r.meanGameTime, 1) << ',' << r.noInputOutcome << '\n';
}

std::vector<std::string> MissedTargets(const std::vector<Row>& rows) {
    std::vector<std::string> missed;
    // Filled in a pass of its own, so a hard row finds its normal row whatever the order of the
    // rows. The pointers refer into rows.
    std::map<int, const Row*> normal;
    for (const Row& r : rows)
        if (!r.hard) normal[r.level] = &r;
    for (const Row& r : rows) {
        const std::string name = std::string(ModeName(r.hard)) + " " + std::to_string(r.level);
        if (r.noInputWins > 0) missed.push_back(name + " won with no input");
        if (!r.hard) {
            // Game time is judged only when every seed was won, so a level gets at most one of
            // these two texts.
            if (r.botWins < r.seeds)
                missed.push_back(name + " won " + std::to_string(r.botWins) + "/" +
                                 std::to_string(r.seeds));
            else if (r.meanGameTime < kMinGameTime || r.meanGameTime > kMaxGameTime)
                missed.push_back(name + " takes " + Fixed(r.meanGameTime, 0) + " s");
            continue;
        }
        auto n = normal.find(r.level);
        if (n == normal.end()) continue;
        const Row& easy = *n->second;
        // Missed only when both halves hold: at equal stars, a hard mean of 1.4 units lost against
        // 1.2 passes, while equal losses do not.
        if (r.meanStars >= easy.meanStars && r.meanUnitsLost <= easy.meanUnitsLost)
            missed.push_back(name + " is no harder than normal");
    }
    // Longer for later levels: each group of levels' mean time above the group's before it.
    std::map<int, std::pair<double, int>> groups;  // group -> (sum of times, levels)
    for (const auto& [level, r] : normal) {
        // Levels count from 1, so with groups of 10, levels 1 to 10 fall into group 0 and 11 to 20
        // into group 1.
        auto& [sum, count] = groups[(level - 1) / kTimeGroup];
        sum += r->meanGameTime;
        ++count;
    }
    std::string means;
    bool grows = true;
    double before = -1;
    for (const auto& [group, sumCount] : groups) {
        const double mean = sumCount.first / sumCount.second;
        // The comparison is strict and one failure sticks: means of 90, 120 and 120 do not grow.
        // The first group is compared with -1, so it passes.
        grows = grows && mean > before;
        before = mean;
        means += (means.empty() ? "" : ", ") + Fixed(mean, 0);
    }
    if (!grows)
        missed.push_back("normal time by " + std::to_string(kTimeGroup) +
                         " levels does not grow (" + means + " s)");
    return missed;
}

std::string SummaryLine(const std::vector<Row>& rows, const std::vector<std::string>& missed,
                        double wallSeconds, int children) {
    std::string text = "balance:";
    for (bool hard : {false, true}) {
        int levels = 0, won = 0, battles = 0, wins = 0;
        double stars = 0;
        for (const Row& r : rows) {
            if (r.hard != hard) continue;
            ++levels;
            won += r.botWins == r.seeds;
            battles += r.seeds;
            wins += r.botWins;
            // Adds up level means, not battles, so each level weighs the same in the printed mean.
            stars += r.meanStars;
        }
        if (levels == 0) continue;
        text += std::string(hard ? ";" : "") + " " + ModeName(hard) + " " + std::to_string(won) +
                "/" + std::to_string(levels) + " levels won on every seed, battles " +
                std::to_string(wins) + "/" + std::to_string(battles) + ", mean stars " +
                Fixed(stars / levels, 2);
    }
    text += "; " + Fixed(wallSeconds, 1) + " s on " + std::to_string(children) + " children; ";
    if (missed.empty()) return text + "every target held";
    text += std::to_string(missed.size()) + " targets missed (" + missed.front();
    // At most four misses are named; with six, the first four are followed by "...".
    for (size_t i = 1; i < missed.size() && i < 4; ++i) text += ", " + missed[i];
    return text + (missed.size() > 4 ? ", ...)" : ")");
}

}  // namespace hl::balance
