/*
 * Checks the timed free reward: when it is offered, how its amounts are drawn and kept, what
 * taking it pays, and how the wait behaves when the clock moves. FreeRewardController is called
 * through static functions, and its effects are read back from Prefs, the level and quest
 * controllers and the gem and star balances. The fixture replaces the sources of chance with a
 * fixed clock, in-memory preferences and a seeded random generator. Time stands still unless a
 * test sets the clock, so remaining seconds can be compared exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/FreeRewardController.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Reward = FreeRewardController;

// A June noon: no daylight-saving change within a day of it in any zone.
const Clock::TimePoint kNoon = std::chrono::system_clock::from_time_t(1781352000);

// The controllers are created in SetUp and belong to the engine; the raw pointers are for access
// and must not be deleted.
class FreeRewardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        Prefs::OpenInMemory();
        Clock::Set(kNoon);
        Random::Seed(7);
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
        quests_ = engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
        stats_ = engine_.CreateObject("Stats")->AddComponent<StatsController>();
        engine_.Tick(test::kFrame);
        // Three is the lowest level at which the reward is offered, so tests that do not care
        // about unlocking can take it at once.
        levels_->lastLevel = 3;
    }
    void TearDown() override {
        // The clock override is global and would otherwise carry over into tests that run later in
        // the same process.
        Clock::UseSystem();
        Master::ResetForTests();
    }
    // Taking a reward advances quest "07", so its progress serves as a count of the rewards really
    // taken.
    int FreeRewardsTaken() const { return QuestDataController::GetCurrentProgressValue("07"); }

    Engine engine_;
    LevelDataController* levels_ = nullptr;
    QuestDataController* quests_ = nullptr;
    StatsController* stats_ = nullptr;
};

TEST_F(FreeRewardTest, OfferedOnlyFromTheThirdCompletedLevel) {
    for (int last : {0, 2, 3, 12}) {
        SCOPED_TRACE(last);
        levels_->lastLevel = last;
        EXPECT_EQ(Reward::IsFreeRewardUnlocked(), last >= 3);
        EXPECT_EQ(Reward::IsCanGetFreeReward(), last >= 3);
        // The wait reads 0 even while the reward is locked, so a zero wait alone does not mean it
        // can be taken.
        EXPECT_EQ(Reward::TimeRemainingFreeReward(), 0) << "nothing taken yet";
    }
    // The loop ended at level 12, so the reward has to be locked again. A refused take must change
    // neither the balance nor the quest.
    levels_->lastLevel = 2;
    EXPECT_FALSE(Reward::TakeFreeReward());
    EXPECT_EQ(stats_->Gem(), 0);
    EXPECT_EQ(FreeRewardsTaken(), 0);
}

TEST_F(FreeRewardTest, DrawnAmountsGrowWithLevelsAndStayUntilTaken) {
    struct Case {
        int lastLevel;
        const char* drawn;  // stored as if drawn before
        // Gems come first, then stars. {0, 0} marks a case where a new pair must be drawn, so the
        // test checks ranges instead of exact amounts.
        Reward::RewardPair shown;
    };
    // 2 x 1.05^10 = 3.26 -> 3.3 -> 3; 60 x 1.07^10 = 118.03 -> 118.
    const Case cases[] = {{10, nullptr, {0, 0}}, {10, "3-52", {3, 52}}, {0, "x-5", {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        levels_->lastLevel = c.lastLevel;
        Prefs::SetString("CurrentRandomReward", c.drawn ? c.drawn : "");
        Reward::RewardPair first = Reward::GetReward(0);
        if (c.shown[0] > 0) {
            EXPECT_EQ(first, c.shown);
        } else {
            // Freshly drawn within the ranges, grown by the completed levels.
            const int low = static_cast<int>(Master::IncreaseValues(1, c.lastLevel, 5));
            const int high = static_cast<int>(Master::IncreaseValues(2, c.lastLevel, 5));
            EXPECT_GE(first[0], low);
            EXPECT_LE(first[0], high);
            EXPECT_GE(first[1], static_cast<int>(Master::IncreaseValues(40, c.lastLevel, 7)));
            EXPECT_LE(first[1], static_cast<int>(Master::IncreaseValues(60, c.lastLevel, 7)));
        }
        // Raising the level between the two calls shows that the stored pair is returned and not
        // grown a second time.
        levels_->lastLevel = c.lastLevel + 5;
        EXPECT_EQ(Reward::GetReward(0), first) << "reopening shows the same reward";
        EXPECT_EQ(Prefs::GetString("CurrentRandomReward"),
                  std::to_string(first[0]) + "-" + std::to_string(first[1]));
    }
    // Pins the helper to the worked numbers above; otherwise the range checks would merely compare
    // its results with themselves.
    EXPECT_EQ(static_cast<int>(Master::IncreaseValues(2, 10, 5)), 3);
    EXPECT_EQ(static_cast<int>(Master::IncreaseValues(60, 10, 7)), 118);
}

TEST_F(FreeRewardTest, TakingPaysTheShownAmountsOnceAndWaitsFifteenMinutes) {
    // Starting balances other than zero let the test tell adding a reward from overwriting the
    // balance.
    stats_->SetGem(10);
    stats_->SetStar(100);
    // Read before taking, because taking clears the stored pair.
    const Reward::RewardPair shown = Reward::GetReward(0);
    const auto paid = Reward::TakeFreeReward();
    ASSERT_TRUE(paid);
    EXPECT_EQ(*paid, shown);
    EXPECT_EQ(stats_->Gem(), 10 + shown[0]);
    EXPECT_EQ(stats_->Star(), 100 + shown[1]);
    EXPECT_EQ(FreeRewardsTaken(), 1);
    EXPECT_EQ(Prefs::GetString("CurrentRandomReward"), "") << "the next one is drawn afresh";
    EXPECT_FALSE(Reward::TakeFreeReward()) << "a second tap pays nothing";
    EXPECT_EQ(stats_->Gem(), 10 + shown[0]);

    struct Tick {
        milliseconds after;  // since the reward was taken
        int remaining;
    };
    // The remainder is cut to whole seconds: 900 - 65 = 835, while after 899.5 seconds the last
    // half second counts as 0 and the reward is already available.
    const Tick ticks[] = {{milliseconds(0), 900},     {milliseconds(65'000), 835},
                          {milliseconds(899'000), 1}, {milliseconds(899'500), 0},
                          {milliseconds(900'000), 0}, {milliseconds(3'600'000), 0}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.after.count());
        Clock::Set(kNoon + t.after);
        EXPECT_EQ(Reward::TimeRemainingFreeReward(), t.remaining);
        EXPECT_EQ(Reward::IsCanGetFreeReward(), t.remaining == 0);
    }
}

TEST_F(FreeRewardTest, ClockJumpsNeverPayTwiceNorStretchTheWait) {
    ASSERT_TRUE(Reward::TakeFreeReward());
    const int gems = stats_->Gem();

    // Set back by an hour: the wait is 15 minutes again, not 75, and counts down from there.
    Clock::Set(kNoon - minutes(60));
    EXPECT_EQ(Reward::TimeRemainingFreeReward(), 900);
    EXPECT_FALSE(Reward::TakeFreeReward());
    Clock::Set(kNoon - minutes(60) + seconds(300));
    // 900 - 300 = 600, so the calls made after the jump have moved the start of the wait to the
    // set-back time.
    EXPECT_EQ(Reward::TimeRemainingFreeReward(), 600);
    // Back once more, by a little: never negative, never past the wait, still nothing to take.
    Clock::Set(kNoon - minutes(62));
    // This is two minutes before that new start. The test fixes the bounds and leaves the exact
    // value open.
    const int remaining = Reward::TimeRemainingFreeReward();
    EXPECT_GE(remaining, 0);
    EXPECT_LE(remaining, 900);
    EXPECT_FALSE(Reward::TakeFreeReward());
    EXPECT_EQ(stats_->Gem(), gems);

    // A day forward: one reward, then a full wait again.
    Clock::Set(kNoon + std::chrono::hours(24));
    EXPECT_TRUE(Reward::TakeFreeReward());
    EXPECT_FALSE(Reward::TakeFreeReward());
    // The new wait runs from the time of the second take, however long the first reward had been
    // ready.
    EXPECT_EQ(Reward::TimeRemainingFreeReward(), 900);
    EXPECT_EQ(FreeRewardsTaken(), 2);

    // A stored time that is no time offers the reward rather than locking it away.
    Prefs::SetString("DateTimeGetReward", "soon");
    EXPECT_EQ(Reward::TimeRemainingFreeReward(), 0);
}

TEST_F(FreeRewardTest, ShareRewardIsShownOnlyAndNeverTakenByTheGame) {
    EXPECT_FALSE(Reward::IsSharedFacebook());
    // Index 1 selects the share pair, which has larger ranges. At level 3 the lower gem bound is 4
    // x 1.05^3 = 4.63, cut to 4, and the upper star bound is 150 x 1.07^3 = 183.76, cut to 183.
    const Reward::RewardPair share = Reward::GetReward(1);
    EXPECT_GE(share[0], static_cast<int>(Master::IncreaseValues(4, 3, 5)));
    EXPECT_LE(share[1], static_cast<int>(Master::IncreaseValues(150, 3, 7)));
    EXPECT_EQ(Reward::GetReward(1), share);
    Reward::SetDatTimeGetShareFacebookReward();
    EXPECT_TRUE(Reward::IsSharedFacebook());
    Clock::Set(kNoon + std::chrono::hours(24));
    // The shared state lapses with time, so the flag goes back to false without any call that
    // clears it.
    EXPECT_FALSE(Reward::IsSharedFacebook()) << "a new day";
}

}  // namespace
}  // namespace hl
