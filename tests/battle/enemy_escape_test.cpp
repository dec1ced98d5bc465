/*
 * Checks how an enemy leaves the field at the left edge and when its kind counts as met, by moving
 * or destroying spawned enemies by hand and reading the escape, kill and unlock records
 * afterwards.
 */
#include <gtest/gtest.h>

#include "battle/EnemyController.h"
#include "battle/EnemyFixture.h"

namespace hl {
namespace {

using EnemyEscapeTest = test::EnemyFixture;

TEST_F(EnemyEscapeTest, TheLeftEdgeCountsOneEscapeAndTheEnemyGoesAtOnce) {
    MakeBattle();
    Ref<EnemyController> enemy(Spawn("02", 1, 20));
    Run(0.5);
    ASSERT_TRUE(enemy);
    enemy->transform().localPosition.x = -80;  // the body now overlaps the edge marker
    Run(2 * test::kFrame);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(battle_->zombiesEscaped, 1);
    EXPECT_TRUE(lanes_->GetCharactersInLaneByTag(1, "Enemy").empty());
    EXPECT_EQ(Kills(), 0) << "an escape is no kill";
    EXPECT_EQ(Coins(), 0);
}

TEST_F(EnemyEscapeTest, ADyingEnemyCannotEscape) {
    MakeBattle();
    Ref<EnemyController> enemy(Spawn("02", 1, 20));
    Run(0.5);
    enemy->GetHit(1000, false);
    Run(0.05);
    ASSERT_TRUE(enemy->stopAllAction);
    enemy->transform().localPosition.x = -80;
    Run(0.1);
    EXPECT_EQ(battle_->zombiesEscaped, 0);
    // Calls the collision handler directly, as if the contact had been reported after the death,
    // so the handler has to check for a dying enemy itself.
    GameObject* edge = Master::GetChildByName(root_, "OutOfScreenLeft");
    enemy->CollisionController(edge);
    EXPECT_EQ(battle_->zombiesEscaped, 0) << "even an entry delivered late is ignored";
}

TEST_F(EnemyEscapeTest, TheKindCountsAsMetOnlyAfterTwoAndAHalfSecondsAlive) {
    struct Case {
        double alive;
        bool unlocked;
    };
    const Case cases[] = {{2.4, false}, {2.6, true}};
    MakeBattle();
    for (const Case& c : cases) {
        // Clears the stored unlocks so that each case starts with the kind unknown.
        Prefs::DeleteAll();
        Ref<EnemyController> enemy(Spawn("03"));
        Run(c.alive);
        engine_.Destroy(&enemy->gameObject());
        // Runs well past 2.5 s after the removal: an enemy destroyed at 2.4 s must not unlock its
        // kind later.
        Run(3.0);
        EXPECT_EQ(EnemyDataController::IsEnemyUnlock("03"), c.unlocked) << c.alive << " s";
    }
}

}  // namespace
}  // namespace hl
