// Whole battles played headless through the real touch path: the reference bot wins the first
// level and is paid for it, calls in all three skills once they are unlocked, and a battle nobody
// touches is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "app/BotView.h"
#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/Skills.h"
#include "battle/UnitSelect.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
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
// rocket falls. The battle is the test's own, long and crowded (walkers and brutes three at a
// time on four lanes), so that it also has units to upgrade whatever the shipped levels hold.
TEST_F(BattleRoadTest, TheReferenceBotCallsInEverySkillByTouchOnceUnlocked) {
    test::TestLevel crowded{.lanes = 4, .positions = 8, .allowedDead = 8, .gold = 500};
    for (int w = 0; w < 3; ++w) {
        std::vector<test::TestSequence> wave;
        for (int i = 0; i < 7; ++i) {
            test::TestSequence step{i == 0 ? 3.0f : 4.0f, {}};
            for (int j = 0; j < 3; ++j)
                step.enemies.push_back({(i + j) % 3 ? "01" : "04", (i * 2 + j) % 4 + 1});
            wave.push_back(step);
        }
        crowded.waves.push_back(wave);
    }
    res_.dir.Write("Data/Levels/LevelData.xml",
                   test::LevelDocument(std::vector<test::TestLevel>(9, crowded)));
    Resources::ClearCache();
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
    // A hold counts once the unit it meant has upgraded: the finger found that unit, not the
    // one of the next lane whose body its feet touch.
    EXPECT_GE(bot.counts().upgrades, 1);
    EXPECT_GE(bot.counts().mines, 1);
    EXPECT_GE(bot.counts().freezes, 1);
    EXPECT_GE(bot.counts().strikes, 1);
    EXPECT_TRUE(mineLaid);
    EXPECT_TRUE(enemyFrozen);
    EXPECT_TRUE(rocketFell);
}

// Two soldiers in one column of neighbouring lanes: a unit's feet lie on the body of the one a
// lane down, so the bot's finger goes to the middle of a body, which reaches that unit alone.
TEST_F(BattleRoadTest, TheBotsFingerOnAUnitReachesThatUnitAlone) {
    Open(1);
    Driver driver(engine_);
    ASSERT_TRUE(driver.WaitFor([] { return Master::isGameStart; }, 10));
    GameplayController* battle = Master::Gameplay.Get();
    LaneController* lanes = Master::Lane.Get();
    ASSERT_TRUE(battle && lanes);
    battle->gold = 1000;
    std::vector<GameObject*> column;
    for (int lane : {1, 2}) {
        int index = 0;
        for (auto& [position, unit] : lanes->listUnitAtPosition)
            if (botview::LaneOfPosition(*position) == lane && index++ == 3)
                column.push_back(position.Get());
    }
    ASSERT_EQ(column.size(), 2u);
    for (GameObject* position : column) {
        auto cardIsReady = [&] {
            auto cards = battle->gameplayRoot->GetComponentsInChildren<UnitSelect>();
            return !cards.empty() && cards[0]->isCanSelect && !cards[0]->isCountingdown;
        };
        ASSERT_TRUE(driver.WaitFor(cardIsReady, 10));
        const Vec2 to = battle->camera->WorldToScreenPoint(position->transform().position()).xy();
        ASSERT_TRUE(driver.Drag("UnitSelect", to));
    }
    std::vector<GameObject*> units;
    for (GameObject* position : column)
        for (auto& [p, unit] : lanes->listUnitAtPosition)
            if (p.Get() == position && unit) units.push_back(unit.Get());
    ASSERT_EQ(units.size(), 2u);
    for (GameObject* unit : units) {
        auto at = botview::TouchPointOf(*unit, *battle);
        ASSERT_TRUE(at);
        engine_.input().MoveTo(*at);
        driver.Frames(1);
        const auto& under = Master::Touch->GetGameObjectAtMousePosition();
        int unitsUnder = 0;
        bool reached = false;
        for (const Ref<GameObject>& o : under) {
            if (!o || !o->GetComponent<UnitController>()) continue;
            ++unitsUnder;
            reached = reached || o.Get() == unit;
        }
        EXPECT_TRUE(reached);
        EXPECT_EQ(unitsUnder, 1) << "the neighbour lane's unit is under the finger too";
    }
    // Nowhere up the column, from below the lower unit's feet to above the upper unit's head,
    // does a finger reach both (a hold there would upgrade two units for one gesture).
    const Vec2 low = battle->camera->WorldToScreenPoint(column[0]->transform().position()).xy();
    const Vec2 high = battle->camera->WorldToScreenPoint(column[1]->transform().position()).xy();
    const float bottom = std::min(low.y, high.y) - 10, top = std::max(low.y, high.y) + 130;
    for (float y = bottom; y <= top; y += 4) {
        engine_.input().MoveTo({low.x, y});
        driver.Frames(1);
        int unitsUnder = 0;
        for (const Ref<GameObject>& o : Master::Touch->GetGameObjectAtMousePosition())
            unitsUnder += o && o->GetComponent<UnitController>() ? 1 : 0;
        EXPECT_LE(unitsUnder, 1) << "two units under the finger at screen y " << y;
    }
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
