// Whole battles played headless through the real touch path: the reference bot wins the first
// level, and a battle nobody touches is lost.
#include <gtest/gtest.h>

#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "core/Master.h"
#include "platform/base/Random.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

// The battle opened as holdline-sim opens it, on the screens' fixture (every component type, clean
// class-wide state, a fresh in-memory store), with a seeded random generator.
class BattleRoadTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Random::Seed(7);
    }
    void Open(int level) {
        BattleChoice choice{level, false};
        std::string error;
        ASSERT_TRUE(LevelExists(choice, &error)) << error;
        ReachLevel(choice);
        ASSERT_TRUE(OpenBattle(engine_, choice, &error)) << error;
    }
};

TEST_F(BattleRoadTest, TheReferenceBotWinsTheFirstLevelComfortably) {
    Open(1);
    Bot bot(engine_);
    BattleSummary summary = PlayBattle(
        engine_, [&] { bot.BeforeFrame(); }, 1800);
    EXPECT_EQ(summary.outcome, BattleOutcome::Victory) << OutcomeName(summary.outcome);
    EXPECT_EQ(summary.enemiesEscaped, 0);
    EXPECT_LE(summary.unitsLost, 1) << "comfortably: at most one unit lost";
    EXPECT_GE(bot.counts().placed, 1);
}

TEST_F(BattleRoadTest, ABattleNobodyTouchesIsLostWhenTheFirstEnemyWalksOff) {
    Open(1);
    BattleSummary summary = PlayBattle(engine_, nullptr, 1800);
    EXPECT_EQ(summary.outcome, BattleOutcome::Defeat) << OutcomeName(summary.outcome);
    EXPECT_EQ(summary.enemiesEscaped, 1) << "the battle ends at the first escape";
    EXPECT_EQ(summary.unitsLost, 0);
}

}  // namespace
}  // namespace hl
