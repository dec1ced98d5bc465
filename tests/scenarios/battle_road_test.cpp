// Whole battles played headless through the real touch path: the reference bot wins the first
// level and is paid for it, calls in all three skills once they are unlocked, and a battle nobody
// touches is lost.
#include <gtest/gtest.h>

#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/Skills.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "platform/base/Random.h"
#include "screens/LevelCompleteDialog.h"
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

TEST_F(BattleRoadTest, TheReferenceBotWinsTheFirstLevelComfortablyAndIsPaidForIt) {
    Open(1);
    Bot bot(engine_);
    BattleSummary summary = PlayBattle(
        engine_, [&] { bot.BeforeFrame(); }, 1800);
    EXPECT_EQ(summary.outcome, BattleOutcome::Victory) << OutcomeName(summary.outcome);
    EXPECT_EQ(summary.enemiesEscaped, 0);
    EXPECT_LE(summary.unitsLost, 1) << "comfortably: at most one unit lost";
    EXPECT_GE(bot.counts().placed, 1);

    ResultSummary result = PlayResult(engine_, summary);
    ASSERT_TRUE(result.shown);
    EXPECT_GE(result.stars, 1);
    ASSERT_LE(result.stars, 3);
    // A first win of level 1 pays, for 1, 2 or 3 stars:
    constexpr int kStarsPaid[] = {63, 72, 83}, kGemsPaid[] = {3, 3, 4};
    EXPECT_EQ(result.starsPaid, kStarsPaid[result.stars - 1]);
    EXPECT_EQ(result.gemsPaid, kGemsPaid[result.stars - 1]);
    StatsController* stats = Master::Stats.Get();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->Star() - summary.starsAtStart, result.starsPaid) << "the store's change";
    EXPECT_EQ(stats->Gem() - summary.gemsAtStart, result.gemsPaid);
    LevelCompleteDialog* dialog = nullptr;
    for (const Ref<GameObject>& d : UIController::Dialog::listDialogShowing)
        if (d && d->GetComponent<LevelCompleteDialog>())
            dialog = d->GetComponent<LevelCompleteDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isCanClick) << "the reveal has played to its buttons";
    EXPECT_EQ(dialog->starRewardValue, result.starsPaid) << "what the dialog shows";
    EXPECT_EQ(dialog->gemRewardValue, result.gemsPaid);
}

// Level 9 is the first with the air strike; the mine and the freeze circle came before. Each skill
// is dragged from its card and the game acts on it: a mine takes a position, an enemy freezes, a
// rocket falls.
TEST_F(BattleRoadTest, TheReferenceBotCallsInEverySkillByTouchOnceUnlocked) {
    Open(9);
    Bot bot(engine_);
    bool mineLaid = false, enemyFrozen = false, rocketFell = false;
    auto watch = [&] {
        LaneController* lanes = Master::Lane.Get();
        GameplayController* battle = Master::Gameplay.Get();
        if (!lanes || !battle || !battle->gameplayRoot) return;
        for (auto& [position, occupant] : lanes->listUnitAtPosition)
            mineLaid = mineLaid || (occupant && occupant->GetComponent<Skill_01>());
        for (EnemyController* e : battle->gameplayRoot->GetComponentsInChildren<EnemyController>())
            enemyFrozen = enemyFrozen || e->status.IsFreezing;
        rocketFell =
            rocketFell || !battle->gameplayRoot->GetComponentsInChildren<Skill_03_Rocket>().empty();
    };
    BattleSummary summary = PlayBattle(
        engine_,
        [&] {
            bot.BeforeFrame();
            watch();
        },
        1800);
    EXPECT_NE(summary.outcome, BattleOutcome::Timeout);
    EXPECT_GE(bot.counts().mines, 1);
    EXPECT_GE(bot.counts().freezes, 1);
    EXPECT_GE(bot.counts().strikes, 1);
    EXPECT_TRUE(mineLaid);
    EXPECT_TRUE(enemyFrozen);
    EXPECT_TRUE(rocketFell);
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
