/*
 * Checks how a walking enemy finds a unit in reach, paces its attacks and shows its weapon. The
 * first two tests set up the state and call the enemy's own methods directly, so the result does
 * not depend on when its periodic check falls. The other three only let frames run and read the
 * enemy's public flags, timer effects and position. Their waits add up from the start of the
 * battle, so changing one Run shifts what the later expectations see.
 */
#include <gtest/gtest.h>

#include "battle/EnemyController.h"
#include "battle/EnemyFixture.h"
#include "platform/animation/Animator.h"

namespace hl {
namespace {

using EnemyAttackTest = test::EnemyFixture;

TEST_F(EnemyAttackTest, AttackTimerRestartsFromAttackSpeedWithAFloorForTheFastest) {
    struct Case {
        float attackSpeed, timer;
    };
    // These values fit 7 - AttackSpeed / 10 with a floor of 0.2: 65 gives 0.5, while 70 would give
    // 0 and 95 would give -2.5, so both end at 0.2.
    const Case cases[] = {{0, 7}, {20, 5}, {65, 0.5f}, {70, 0.2f}, {95, 0.2f}};
    MakeBattle();
    EnemyController* enemy = Spawn("01");
    ASSERT_NE(enemy, nullptr);
    for (const Case& c : cases) {
        enemy->data.AttackSpeed = c.attackSpeed;
        enemy->SetTimeToAttack();
        EXPECT_NEAR(enemy->timeToAttack, c.timer, 1e-4) << "AttackSpeed " << c.attackSpeed;
    }
}

TEST_F(EnemyAttackTest, ReachCountsUnitsOfItsOwnLaneAtOrBeforeItsX) {
    struct Case {
        const char* what;
        int lane;
        float dx;  // unit x minus enemy x, local units (design pixels)
        bool canAttack;
    };
    // With Range 50, -49 and -51 sit on either side of the limit. The other-lane unit is near
    // enough by distance, so only its lane rules it out.
    const Case cases[] = {
        {"same x", 1, 0, true},
        {"just ahead, in reach", 1, -49, true},
        {"ahead, out of reach", 1, -51, false},
        {"behind the enemy", 1, 1, false},
        {"another lane", 2, -10, false},
    };
    MakeBattle();
    for (const Case& c : cases) {
        EnemyController* enemy = Spawn("01", 1, 600);
        Run(test::kFrame);  // the catalogue record: Range 50
        // The unit is placed from the enemy's current x, since the enemy may have moved during the
        // frame before.
        GameObject* unit = PlaceUnit(c.lane, enemy->transform().localPosition.x + c.dx);
        enemy->CheckIsCanAttack();
        EXPECT_EQ(enemy->status.IsCanAttack, c.canAttack) << c.what;
        engine_.Destroy(&enemy->gameObject());
        engine_.Destroy(unit);
        // This frame lets the destruction finish; a unit left over from one case could be in reach
        // in the next.
        Run(test::kFrame);
    }
}

TEST_F(EnemyAttackTest, FirstAttackAtTheFirstTickThenTheTimerPaces) {
    MakeBattle();
    EnemyController* enemy = Spawn("01", 1, 600);
    PlaceUnit(1, 590);
    // AttackSpeed 20: a 5 s timer, counted down by 0.25 per 0.2 s check, is 20 checks (4 s).
    std::vector<double> starts;
    bool attacking = false;
    // At 60 frames a second this is nine seconds: starts near 0.2, 4.2 and 8.2 fit, and a fourth
    // near 12.2 does not.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Run(test::kFrame);
        // Only the change from not attacking to attacking counts, so an attack lasting many frames
        // is recorded once.
        if (enemy->status.IsAttacking && !attacking) starts.push_back(Time::time);
        attacking = enemy->status.IsAttacking;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 0.2, 0.04) << "the first check finds the unit in reach";
    EXPECT_NEAR(starts[1] - starts[0], 4.0, 0.04);
    EXPECT_NEAR(starts[2] - starts[1], 4.0, 0.04);
    EXPECT_FALSE(enemy->action.Walk) << "it idles between attacks";
}

TEST_F(EnemyAttackTest, TheWeaponIsOutOnlyDuringTheHitWindow) {
    MakeBattle();
    EnemyController* enemy = Spawn("01", 1, 600);
    PlaceUnit(1, 595);
    Run(0.25);  // the attack starts at the first check
    ASSERT_TRUE(enemy->status.IsAttacking);
    ASSERT_TRUE(enemy->weapon);
    EXPECT_FALSE(enemy->weapon->activeSelf());
    // About 0.55 s in, inside the window from 0.5 to 0.7 s; the next wait ends near 0.8 s, past
    // it.
    Run(0.3);
    EXPECT_TRUE(enemy->weapon->activeSelf()) << "shown 0.3 s after the start";
    Run(0.25);
    EXPECT_FALSE(enemy->weapon->activeSelf()) << "hidden again 0.2 s later";
    Run(0.5);
    EXPECT_FALSE(enemy->status.IsAttacking);
    EXPECT_TRUE(enemy->action.Idle);
}

TEST_F(EnemyAttackTest, WalksLeftAtItsSpeedUntilAUnitIsInReach) {
    MakeBattle();
    EnemyController* enemy = Spawn("01", 1, 700);
    GameObject* unit = PlaceUnit(1, 600);
    Run(1.0);
    // MoveSpeed 30: 0.18 world units (18 design pixels) a second.
    EXPECT_NEAR(enemy->transform().localPosition.x, 700 - 18, 0.6);
    EXPECT_TRUE(enemy->action.Walk);
    EXPECT_EQ(enemy->animator->currentState(), "Walk");
    EXPECT_FLOAT_EQ(enemy->animator->speed, 0.8f);
    // The gap of 100 must shrink to 50, about 2.8 s at 18 pixels a second, so after 5.5 s in total
    // the enemy has long stopped.
    Run(4.5);
    const float stopped = enemy->transform().localPosition.x;
    EXPECT_LT(stopped - unit->transform().localPosition.x, 50);
    Run(1.0);
    EXPECT_FLOAT_EQ(enemy->transform().localPosition.x, stopped) << "stands while in reach";
}

}  // namespace
}  // namespace hl
