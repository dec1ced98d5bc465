/*
 * Checks the star and gem rewards twice: as pure formulas against a fixed table, and as payments
 * that reach the stats, Prefs and the quest counters. The formula tests need no scene, since the
 * highest level won is passed in. The payment tests build the quest, level and stats components,
 * and there lastLevel decides between a first win and a replay. A last test leaves out the
 * components and expects the amounts all the same.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "data/RewardController.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

// The designer's table: stars and gems for 1..3 stars on a first win, gems on a replay.
struct Row {
    int level;
    std::array<int, 3> stars, gems, replayGems;
};
// The columns are indexed by stars minus one. Level 10 with two stars, for example, pays 170 stars
// and 5 gems on a first win, but 1 gem on a replay.
constexpr Row kTable[] = {
    {1, {63, 72, 83}, {3, 3, 4}, {1, 1, 1}},      {2, {69, 79, 91}, {3, 4, 4}, {1, 1, 1}},
    {5, {92, 105, 121}, {4, 4, 5}, {1, 1, 1}},    {10, {148, 170, 196}, {5, 5, 6}, {1, 1, 1}},
    {20, {386, 444, 511}, {8, 9, 10}, {2, 2, 3}},
};

TEST(RewardFormulaTest, MatchesTheDesignTable) {
    for (const Row& row : kTable) {
        for (int star = 1; star <= 3; ++star) {
            SCOPED_TRACE("level " + std::to_string(row.level) + ", stars " + std::to_string(star));
            const int i = star - 1;
            EXPECT_EQ(RewardController::StarRewardFor(row.level, star), row.stars[i]);
            // The third argument is the highest level won so far. One below the played level makes
            // this a first win; equal or higher makes it a replay.
            EXPECT_EQ(RewardController::GemRewardFor(row.level, star, row.level - 1), row.gems[i]);
            // Replays: the same level, and one below the highest won.
            EXPECT_EQ(RewardController::GemRewardFor(row.level, star, row.level),
                      row.replayGems[i]);
            EXPECT_EQ(RewardController::GemRewardFor(row.level, star, row.level + 1),
                      row.replayGems[i]);
        }
    }
}

TEST(RewardFormulaTest, StarsAreTruncatedBeforeTheirPerStarGrowthAndHalvesGoToEven) {
    // Level 1: 50 grows to 55; with one star 63.25 rounds to 63.2, paid as 63. Without the
    // first truncation level 3 would pay 76 instead of 75 for one star.
    EXPECT_EQ(RewardController::StarRewardFor(1, 1), 63);
    // 50 grown three times by 10 % is 66.55, cut to 66; 66 * 1.15 = 75.9 is paid as 75. Uncut,
    // 66.55 * 1.15 = 76.53 would pay 76.
    EXPECT_EQ(RewardController::StarRewardFor(3, 1), 75);
    // The gem formula carries the unrounded level growth: truncated, level 13 with three stars
    // would pay 6.
    EXPECT_EQ(RewardController::GemRewardFor(13, 3, 0), 7);
}

// Brings up the three components a payment touches and gives them known balances of 10 gems and
// 100 stars.
class RewardPaymentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        Prefs::OpenInMemory();
        quests_ = engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
        stats_ = engine_.CreateObject("Stats")->AddComponent<StatsController>();
        // Lets the components run a first frame before the balances are set, so their start-up
        // work cannot overwrite the values below.
        engine_.Tick(test::kFrame);
        stats_->SetGem(10);
        stats_->SetStar(100);
        // Setting the balances above counts as a gain and moves both quest counters. They are
        // zeroed afterwards so that the test sees the rewards alone; the order matters.
        quests_->SetProgressValue("08", 0);
        quests_->SetProgressValue("09", 0);
    }
    void TearDown() override { Master::ResetForTests(); }

    Engine engine_;
    QuestDataController* quests_ = nullptr;
    LevelDataController* levels_ = nullptr;
    StatsController* stats_ = nullptr;
};

TEST_F(RewardPaymentTest, PaysIntoTheStatsAndCutsOnlyTheGemsOfAReplay) {
    // With no level won, level 1 is a first win: 10 + 4 = 14 gems and 100 + 83 = 183 stars. The
    // amounts must also be in Prefs and in quests 08 and 09 straight away, without another frame.
    levels_->lastLevel = 0;
    EXPECT_EQ(RewardController::GetGemReward(1, 3), 4);
    EXPECT_EQ(RewardController::GetStarReward(1, 3), 83);
    EXPECT_EQ(stats_->Gem(), 14);
    EXPECT_EQ(stats_->Star(), 183);
    EXPECT_EQ(Prefs::GetInt("Gem"), 14);
    EXPECT_EQ(Prefs::GetInt("Star"), 183);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("08"), 4);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("09"), 83);

    // Level 1 now counts as won. Gems drop from 4 to 1, while the stars are paid in full again:
    // 183 + 83 = 266.
    levels_->lastLevel = 1;
    EXPECT_EQ(RewardController::GetGemReward(1, 3), 1);
    EXPECT_EQ(RewardController::GetStarReward(1, 3), 83);
    EXPECT_EQ(stats_->Gem(), 15);
    EXPECT_EQ(stats_->Star(), 266);
}

TEST(RewardWithoutStatsTest, StillReturnsTheAmount) {
    Master::ResetForTests();
    // Gives 4 and not 1: without a level catalogue the win is treated as a first one.
    EXPECT_EQ(RewardController::GetGemReward(1, 3), 4);
    EXPECT_EQ(RewardController::GetStarReward(1, 3), 83);
}

}  // namespace
}  // namespace hl
