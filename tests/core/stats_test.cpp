/*
 * Drives StatsController through whole sessions: a test prepares the store, creates and starts the
 * controller, lets time pass, then checks its values, what was saved and what the quest counters
 * received. Two clocks are involved. The wall clock, set to kNow and moved by Clock::Advance,
 * decides the credit for time away, while engine frames drive the one-second countdown in the
 * foreground. StoreAbsence must precede StartStats, because the stored state is taken in as the
 * controller starts. Quest and level services are found through Master's static slots, which the
 * fixture resets around each test.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/base/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using std::chrono::seconds;
using Counters = std::map<std::string, int>;

// Must equal the format the controller reads and writes. With a different one, the times written
// by StoreAbsence would fail to parse and each start would count as a new player's.
constexpr const char* kPattern = "yyyy-MM-dd HH:mm:ss";
// A June noon: no daylight-saving change within a day of it in any zone.
const Clock::TimePoint kNow = std::chrono::system_clock::from_time_t(1781352000);

using test::LogCapture;

// Uses a store backed by a file, not by memory, so that reopening it can tell saved values from
// merely set ones.
class StatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Slots, time, store and clock are global, so all four are put in a known state before the
        // first component is created and can look at them.
        Master::ResetForTests();
        Time::Reset();
        Prefs::Open(prefsFile_);
        Clock::Set(kNow);
        quests_ = engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
    }
    void TearDown() override {
        // Undoes the global state by hand because it outlives the fixture. `engine_` is a member
        // and is destroyed after this, when the store is already closed.
        Clock::UseSystem();
        Prefs::Close();
        Master::ResetForTests();
        Time::Reset();
    }

    // Awake has run; Start runs on the next frame.
    StatsController* MakeStats() {
        return engine_.CreateObject("Stats")->AddComponent<StatsController>();
    }
    // Returns after exactly one frame, enough for Start to apply the offline credit but too short
    // for a countdown tick.
    StatsController* StartStats() {
        StatsController* stats = MakeStats();
        engine_.Tick(test::kFrame);
        return stats;
    }
    // As a game that went away `away` ago with that energy and countdown.
    void StoreAbsence(seconds away, int energy, int remaining) {
        // Writes the keys directly instead of going through the setters, so nothing is clamped and
        // no quest counter moves. The Save is needed because SavedInt and SavedString reopen the
        // file and would lose these values.
        Prefs::SetString("lastTimeInGame", Clock::FormatLocal(kNow - away, kPattern));
        Prefs::SetInt("lastTimeRemainingEnergy", remaining);
        Prefs::SetInt("Energy", energy);
        Prefs::Save();
    }
    // What a later process would read: the store reopened, unsaved writes dropped.
    int SavedInt(const std::string& key) {
        // Reopening has a lasting effect: whatever was set but not saved is gone for the rest of
        // the test too. The odd default keeps a missing key from passing as a real value such as
        // 0.
        Prefs::Open(prefsFile_);
        return Prefs::GetInt(key, -12345);
    }
    std::string SavedString(const std::string& key) {
        Prefs::Open(prefsFile_);
        return Prefs::GetString(key, "<absent>");
    }

    // The stored counters of the quests the stats feed (gems "08", stars "09", energy "10"),
    // those above 0.
    Counters FedCounters() const {
        // Zero counters are left out, so comparing with an empty map asserts that nothing was
        // reported at all.
        Counters counters;
        for (const char* id : {"08", "09", "10"})
            if (int n = QuestDataController::GetCurrentProgressValue(id)) counters[id] = n;
        return counters;
    }
    // Called between preparing a value and the change under test, so the counters then hold that
    // one change alone.
    void ClearFedCounters() {
        for (const char* id : {"08", "09", "10"}) quests_->SetProgressValue(id, 0);
    }

    // Declaration order matters: `prefsFile_` is built from `dir_`, and since destruction runs in
    // reverse, `engine_` goes before the directory does.
    test::TempDir dir_;
    std::filesystem::path prefsFile_ = dir_.path() / "prefs.db";
    Engine engine_;
    QuestDataController* quests_ = nullptr;
};

TEST_F(StatsTest, EnergySetterClampsAndReportsTheWholeRequestedDecrease) {
    struct Case {
        int from;
        int to;
        int stored;
        std::optional<int> reported;
    };
    // The stored value is clamped to 0..5, but the report uses the amount asked for: 3 to -2
    // stores 0 and reports 5, not 3. Going from 5 to INT_MIN would overflow an int, so the report
    // stops at INT_MAX.
    const Case cases[] = {
        {3, 7, 5, std::nullopt}, {3, -2, 0, 5}, {3, 1, 1, 2},
        {3, 3, 3, std::nullopt}, {0, -1, 0, 1}, {5, INT_MIN, 0, INT_MAX},
    };
    StatsController* stats = StartStats();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // This preparatory call may itself report a decrease, for example 2 when going from a full
        // 5 to 3, hence the clearing that follows.
        stats->SetEnergy(c.from);
        ClearFedCounters();
        stats->SetEnergy(c.to);
        EXPECT_EQ(stats->Energy(), c.stored);
        EXPECT_EQ(SavedInt("Energy"), c.stored);
        Counters expected;
        if (c.reported) expected["10"] = *c.reported;
        EXPECT_EQ(FedCounters(), expected);
    }
}

TEST_F(StatsTest, GemAndStarReportOnlyIncreasesAndStoreAnyValue) {
    // Pointers to the getter and setter let both currencies run through the same rows.
    struct Currency {
        const char* key;
        const char* quest;
        int (StatsController::*get)() const;
        void (StatsController::*set)(int);
    };
    const Currency currencies[] = {
        {"Gem", "08", &StatsController::Gem, &StatsController::SetGem},
        {"Star", "09", &StatsController::Star, &StatsController::SetStar}};
    struct Case {
        int from;
        int to;
        std::optional<int> reported;
    };
    // No clamping here: 5 to -20 really stores -20, and coming back from there to 5 reports the
    // full 25.
    const Case cases[] = {{100, 130, 30},
                          {100, 90, std::nullopt},
                          {100, 100, std::nullopt},
                          {5, -20, std::nullopt},
                          {-20, 5, 25}};
    StatsController* stats = StartStats();
    for (const Currency& currency : currencies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << currency.key << " " << c.from << " -> " << c.to);
            (stats->*currency.set)(c.from);
            ClearFedCounters();
            (stats->*currency.set)(c.to);
            EXPECT_EQ((stats->*currency.get)(), c.to);
            EXPECT_EQ(SavedInt(currency.key), c.to);
            Counters expected;
            if (c.reported) expected[currency.quest] = *c.reported;
            EXPECT_EQ(FedCounters(), expected);
        }
    }
}

TEST_F(StatsTest, WithoutQuestServiceTheSettersStillStore) {
    // Empties the slot but leaves the quest object alive in the engine; the setters look it up
    // through the slot and must cope with finding none.
    Master::QuestData.Reset();
    StatsController* stats = StartStats();
    stats->SetGem(40);
    stats->SetEnergy(1);
    EXPECT_EQ(SavedInt("Gem"), 40);
    EXPECT_EQ(SavedInt("Energy"), 1);
    EXPECT_EQ(FedCounters(), Counters{});
}

TEST_F(StatsTest, EnergyPriceAndIntervalGrowWithLastLevel) {
    struct Case {
        int lastLevel;
        int gemPerEnergy;
        int minutes;
    };
    // Price and interval start at 10 gems and 5 minutes and grow by 3.5% a level, cut to whole
    // numbers: level 5 gives 11.9 and 5.9, hence 11 and 5.
    const Case cases[] = {{0, 10, 5},  {5, 11, 5},   {10, 14, 7},
                          {20, 19, 9}, {30, 28, 14}, {40, 39, 19}};
    StatsController* stats = MakeStats();
    EXPECT_EQ(stats->GemPerEnergy(), 10) << "no level controller reads as level 0";
    EXPECT_EQ(stats->minuteFillPerEnergy(), 5);

    // Added after the controller on purpose. Both values are worked out on each call, so the new
    // service and each later `lastLevel` take effect without a refresh.
    auto* levels = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        levels->lastLevel = c.lastLevel;
        EXPECT_EQ(stats->GemPerEnergy(), c.gemPerEnergy);
        EXPECT_EQ(stats->minuteFillPerEnergy(), c.minutes);
    }
}

TEST_F(StatsTest, FirstStartFillsEnergyAndSavesIt) {
    StatsController* stats = StartStats();
    EXPECT_EQ(Master::Stats.Get(), stats);
    EXPECT_EQ(stats->Gem(), 0);
    EXPECT_EQ(stats->Star(), 0);
    // With no stored departure time the player counts as new and starts at the cap. Filling up is
    // an increase, so no energy is reported to the quests.
    EXPECT_EQ(stats->Energy(), 5);
    EXPECT_EQ(stats->TimesPlay(), 0);
    EXPECT_EQ(stats->TimesLevelComplete(), 0);
    EXPECT_FALSE(stats->isClickedRating);
    EXPECT_EQ(SavedInt("Energy"), 5);
    EXPECT_FALSE(Prefs::HasKey("lastTimeInGame")) << "written only on pause or quit";
    EXPECT_EQ(FedCounters(), Counters{});
}

TEST_F(StatsTest, ReadDataTakesStoredValuesButNotTheCap) {
    Prefs::SetInt("Gem", 70);
    Prefs::SetInt("Star", 12);
    Prefs::SetInt("TimesPlay", 9);
    Prefs::SetInt("TimesLevelComplete", 4);
    Prefs::SetInt("isClickedRating", 1);
    Prefs::SetInt("MaxEnergy", 9);
    // Besides saving the values above, this supplies a departure time. Without one the start would
    // count as a first start, and energy would be 5 instead of 2.
    StoreAbsence(seconds(0), 2, 100);

    StatsController* stats = StartStats();
    EXPECT_EQ(stats->Gem(), 70);
    EXPECT_EQ(stats->Star(), 12);
    EXPECT_EQ(stats->TimesPlay(), 9);
    EXPECT_EQ(stats->TimesLevelComplete(), 4);
    EXPECT_TRUE(stats->isClickedRating);
    EXPECT_EQ(stats->MaxEnergy(), 5);
    EXPECT_EQ(stats->Energy(), 2);
    // 8 lies between the real cap of 5 and the stored 9, so the result shows which of them
    // applies. The stored cap is then overwritten with 5.
    stats->SetEnergy(8);
    EXPECT_EQ(stats->Energy(), 5);
    EXPECT_EQ(SavedInt("MaxEnergy"), 5);
}

TEST_F(StatsTest, OfflineCreditTurnsWholeIntervalsIntoEnergy) {
    // Interval 5 minutes (no level won); the stored countdown is not counted toward a point.
    struct Case {
        int awaySeconds;
        int storedEnergy;
        int storedRemaining;
        int energy;
        int countdown;
    };
    // Whole minutes are divided by the interval, and the remainder plus the odd seconds comes off
    // the stored countdown. For 690 s that is 11 minutes: 2 points, then 120 - 60 - 30 = 30. The
    // result may go negative, as 780 s shows with 120 - 180 = -60. For a clock set back, just the
    // seconds part counts: -3700 s is -1 h, -1 min, -40 s, giving 160.
    const Case cases[] = {
        {690, 1, 120, 3, 30},         // 11 minutes: 2 points, 1 minute 30 s left over
        {780, 1, 120, 3, -60},        // 13 minutes: the rest exceeds the stored countdown
        {300, 1, 120, 2, 120},        // exactly one interval
        {59, 1, 120, 1, 61},          // under a minute: only the seconds count
        {0, 4, 200, 4, 200},          // straight back
        {-3700, 1, 120, 1, 160},      // clock earlier than the stored time: 40 s more
        {86400 * 3, 0, 120, 5, 120},  // long away: full, remainder is a whole interval
        {301, 4, 10, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        StoreAbsence(seconds(c.awaySeconds), c.storedEnergy, c.storedRemaining);
        StatsController* stats = StartStats();
        EXPECT_EQ(stats->Energy(), c.energy);
        EXPECT_EQ(stats->timeRemainingCountdownEnergy, c.countdown);
        EXPECT_EQ(SavedInt("Energy"), c.energy);
        EXPECT_EQ(FedCounters(), Counters{});
        // The old controller is removed completely so that the next row starts a fresh one that
        // reads the store anew.
        engine_.Destroy(&stats->gameObject());
        engine_.Tick(test::kFrame);
        Master::Stats.Reset();
    }
}

TEST_F(StatsTest, NonPositiveCountdownGrantsOnePointOnTheNextTickThenRestarts) {
    StoreAbsence(seconds(780), 1, 120);
    StatsController* stats = StartStats();
    ASSERT_EQ(stats->Energy(), 3);
    ASSERT_EQ(stats->timeRemainingCountdownEnergy, -60);
    // Stopping half a second past a tick keeps the check clear of the tick itself. One tick has
    // run by now: it found -60, granted a single point and restarted at 5 x 60 = 300, so the 60
    // seconds of overshoot are dropped.
    engine_.RunSeconds(1.5);
    EXPECT_EQ(stats->Energy(), 4);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 300);
    engine_.RunSeconds(1.0);
    EXPECT_EQ(stats->Energy(), 4) << "no further carry-over";
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 299);
}

TEST_F(StatsTest, UnparsableStoredTimeCountsAsNewPlayer) {
    // Three ways to fail: no date at all, a month out of range, and a T where the pattern has a
    // space.
    for (const char* stored : {"yesterday", "2026-13-01 10:00:00", "2026-06-13T12:00:00"}) {
        SCOPED_TRACE(stored);
        Prefs::SetString("lastTimeInGame", stored);
        Prefs::SetInt("lastTimeRemainingEnergy", 77);
        Prefs::SetInt("Energy", 2);
        Prefs::Save();
        LogCapture log;
        StatsController* stats = StartStats();
        // The stored energy of 2 is ignored as well, since the whole record is treated as that of
        // a new player.
        EXPECT_EQ(stats->Energy(), 5);
        EXPECT_EQ(stats->timeRemainingCountdownEnergy, 0) << "the stored countdown is not used";
        auto warnings = log.Lines("warning");
        // Exactly one warning per start, quoting the rejected text so that the bad value can be
        // found in the log.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(stored), std::string::npos) << warnings[0];
        engine_.Destroy(&stats->gameObject());
        engine_.Tick(test::kFrame);
    }
}

TEST_F(StatsTest, RegenerationRunsOnRealTimeWhileTheGameIsFrozen) {
    StoreAbsence(seconds(0), 4, 3);
    StatsController* stats = StartStats();
    // Stops scaled game time; the countdown has to keep going on unscaled time.
    Time::timeScale = 0.0f;
    engine_.RunSeconds(1.5);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 2);
    // Two more ticks take the countdown from 2 to 0. The tick that reaches 0 grants the point and
    // restarts the interval at once, so 0 is never seen here.
    engine_.RunSeconds(2.0);
    EXPECT_EQ(stats->Energy(), 5);
    EXPECT_EQ(SavedInt("Energy"), 5);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 300);

    // Full: the countdown is held at the full interval...
    engine_.RunSeconds(5.0);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 300);
    // ...and runs down as soon as energy is spent.
    ClearFedCounters();
    // Spending goes through the setter, so 5 to 4 is reported as 1. The countdown then starts from
    // the held 300, not from some time used up while energy was full.
    stats->SetEnergy(stats->Energy() - 1);
    EXPECT_EQ(FedCounters(), (Counters{{"10", 1}}));
    engine_.RunSeconds(2.0);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 298);
}

TEST_F(StatsTest, DestroyingTheControllerEndsTheTickChain) {
    StoreAbsence(seconds(0), 4, 2);
    StatsController* stats = StartStats();
    engine_.Destroy(&stats->gameObject());
    // Five seconds is well past the 2 left on the countdown, so a chain that outlived its
    // controller would have saved 5.
    engine_.RunSeconds(5.0);
    EXPECT_FALSE(Master::Stats);
    EXPECT_EQ(SavedInt("Energy"), 4);
}

TEST_F(StatsTest, PauseAndQuitStoreTheTimeAndResumeCreditsTheAbsence) {
    StoreAbsence(seconds(0), 2, 200);
    StatsController* stats = StartStats();
    engine_.SendApplicationPause(true);
    EXPECT_EQ(SavedString("lastTimeInGame"), Clock::FormatLocal(kNow, kPattern));
    EXPECT_EQ(SavedInt("lastTimeRemainingEnergy"), 200);

    Clock::Advance(seconds(11 * 60));
    engine_.SendApplicationPause(false);
    EXPECT_EQ(stats->Energy(), 4);
    // 11 minutes away are 2 whole intervals, taking energy from 2 to 4, and one minute over, which
    // comes off the 200.
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 200 - 60);

    // A value unlike the one stored on pause, so the 42 read below must have been written by the
    // quit.
    stats->timeRemainingCountdownEnergy = 42;
    Clock::Advance(seconds(5));
    engine_.SendApplicationQuit();
    EXPECT_EQ(SavedString("lastTimeInGame"), Clock::FormatLocal(kNow + seconds(665), kPattern));
    EXPECT_EQ(SavedInt("lastTimeRemainingEnergy"), 42);
}

TEST_F(StatsTest, TimeInTheBackgroundIsCreditedOnceOnReturn) {
    // 0 of 5 energy with a fresh 5-minute countdown, then 10 minutes minimised. The desktop loop
    // keeps calling Tick meanwhile (10 frames a second) while the wall clock moves on.
    StoreAbsence(seconds(0), 0, 300);
    StatsController* stats = StartStats();
    engine_.SendApplicationPause(true);
    // Each round moves the wall clock and the engine by the same second. If the chain ran in the
    // background, these 600 s would earn 2 points here and the return would credit the same 2
    // again.
    for (int s = 0; s < 600; ++s) {
        Clock::Advance(seconds(1));
        engine_.RunFrames(10, 0.1);
    }
    EXPECT_EQ(stats->Energy(), 0) << "nothing regenerates while the game is away";
    engine_.SendApplicationPause(false);
    // 10 minutes are exactly 2 intervals, so nothing comes off the countdown and it stays at 300.
    EXPECT_EQ(stats->Energy(), 2);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 300);
    EXPECT_EQ(SavedInt("Energy"), 2);
    // Back in the foreground the chain carries on from where it stood.
    engine_.RunSeconds(2.0);
    EXPECT_EQ(stats->timeRemainingCountdownEnergy, 298);
}

TEST_F(StatsTest, QuitFromTheBackgroundKeepsTheMomentOfLeaving) {
    StoreAbsence(seconds(0), 0, 300);
    StatsController* stats = StartStats();
    engine_.SendApplicationPause(true);
    stats->timeRemainingCountdownEnergy = 1;  // would be stored by a quit that wrote again
    Clock::Advance(seconds(600));
    engine_.SendApplicationQuit();
    // The time of the pause must survive the quit. Storing the later moment would cost the player
    // the 600 s already spent away, worth 2 points at the next start.
    EXPECT_EQ(SavedString("lastTimeInGame"), Clock::FormatLocal(kNow, kPattern));
    EXPECT_EQ(SavedInt("lastTimeRemainingEnergy"), 300);
}

TEST_F(StatsTest, CounterSettersSave) {
    StatsController* stats = StartStats();
    // No explicit Save follows: the values read back after reopening show that each setter saves
    // by itself.
    stats->SetTimesPlay(3);
    stats->SetTimesLevelComplete(2);
    EXPECT_EQ(SavedInt("TimesPlay"), 3);
    EXPECT_EQ(SavedInt("TimesLevelComplete"), 2);
}

}  // namespace
}  // namespace hl
