/*
 * Takes enemies through damage and death in a battle advanced by hand. Each test spawns an enemy
 * through the fixture, runs at least a frame so that it starts up, then hits it or kills it
 * directly and reads kills, coins, lane lists and the object itself. A hit only lowers the health;
 * a periodic check turns an empty health into a death, so time has to run between the two. A Ref
 * turns false once its object is destroyed, which is how the tests see the end of the fade.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "battle/EnemyFixture.h"
#include "platform/ui/Widgets.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using EnemyDeathTest = test::EnemyFixture;

TEST_F(EnemyDeathTest, TwoHitsInOneFrameKillOnce) {
    MakeBattle();
    Ref<EnemyController> enemy(Spawn("01"));
    Run(test::kFrame);
    // A list with one entry leaves the draw no choice, so the coin total below must be exactly 1.
    enemy->data.CoinDrop = "1";
    // This enemy has 100 health, so the two hits take 120 and the second one lands on an enemy
    // that is already finished but not yet declared dead.
    enemy->GetHit(60, false);
    enemy->GetHit(60, false);
    EXPECT_FALSE(enemy->stopAllAction) << "death waits for the health check";
    Run(0.25);  // the first health check comes 0.2 s after the first frame
    EXPECT_TRUE(enemy->stopAllAction);
    EXPECT_TRUE(enemy->action.Dead);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(Coins(), 1);
    EXPECT_TRUE(lanes_->GetCharactersInLaneByTag(1, "Enemy").empty());
    EXPECT_FALSE(enemy->general->activeSelf());
    EXPECT_EQ(enemy->gameObject().GetComponent<Collider2D>(), nullptr);
    // Called directly, past the health check, so the method itself has to refuse the second death.
    enemy->Dead();
    EXPECT_EQ(Kills(), 1) << "a second death does nothing";
    Run(0.6 + 1.1);  // the death animation, then a 1 s fade
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyDeathTest, TheGamesBulletsHitTheBodyWithTheirDamage) {
    MakeBattle();
    EnemyController* enemy = Spawn("01", 1, 700, 200);
    Run(test::kFrame);
    GameObject* shot =
        engine_.Instantiate(Master::GetGameObjectInPrefabs("Bullets/Bullet_01"), root_);
    ASSERT_NE(shot, nullptr);
    shot->transform().localPosition = {560, 260, 0};  // a rifle's height over the lane
    shot->GetComponent<BulletController>()->damage = 30;
    Run(1.0);
    EXPECT_FLOAT_EQ(enemy->status.CurrentHealth, 70);
}

TEST_F(EnemyDeathTest, ACriticalHitDoublesTheDamageAndShowsTheMark) {
    MakeBattle();
    EnemyController* enemy = Spawn("01");
    Run(test::kFrame);
    enemy->GetHit(10, true);
    EXPECT_FLOAT_EQ(enemy->status.CurrentHealth, 80);
    GameObject* mark = Master::GetChildByName(&enemy->gameObject(), "Critical");
    ASSERT_NE(mark, nullptr);
    // The Ref is taken while the mark exists; the raw pointer could not tell later that the object
    // has gone.
    Ref<GameObject> shown(mark);
    enemy->GetHit(10, false);
    EXPECT_FLOAT_EQ(enemy->status.CurrentHealth, 70);
    Run(0.25);
    EXPECT_TRUE(enemy->healthBar->gameObject().activeSelf()) << "a hurt enemy shows its bar";
    EXPECT_LT(enemy->healthBar->value, 1.0f);
    Run(0.6);
    EXPECT_FALSE(shown) << "the mark goes by itself";
    // 20 for the critical hit and 10 for the plain one leave 70 of 100, so the bar ends at 0.7.
    // The earlier check only asks for less than 1, while the bar may still be moving.
    EXPECT_NEAR(enemy->healthBar->value, 0.7f, 1e-4);
}

TEST_F(EnemyDeathTest, CoinDropDrawsOneEntryPerDeath) {
    struct Case {
        const char* coinDrop;
        std::set<int> expected;
    };
    const Case cases[] = {{"0", {0}}, {"1,5", {1, 5}}, {"3", {3}}, {"x,2", {0, 2}}};
    MakeBattle();
    for (const Case& c : cases) {
        test::LogCapture log;
        std::set<int> seen;
        // The set keeps the different gains of 24 deaths, so both an entry that never comes up and
        // a value outside the list fail the comparison. An entry that is no number counts as 0, as
        // "x,2" shows.
        for (int i = 0; i < 24; ++i) {
            EnemyController* enemy = Spawn("01");
            Run(test::kFrame);
            enemy->data.CoinDrop = c.coinDrop;
            const int before = Coins();
            enemy->Dead();
            seen.insert(Coins() - before);
        }
        EXPECT_EQ(seen, c.expected) << c.coinDrop;
        EXPECT_TRUE(log.Lines("warning").empty()) << "the catalogue warns at load, not at death";
    }
}

TEST_F(EnemyDeathTest, AnEnemyWithoutABattleStillLivesAndDies) {
    // No registry, no catalogue, no lanes: every slot is empty.
    EnemyController* enemy = Spawn("01");
    ASSERT_NE(enemy, nullptr);
    Ref<GameObject> obj(&enemy->gameObject());
    // With no catalogue to fill the data, health and speed are set by hand before the first frame.
    // The critical hit of 5 then takes 10, exactly all the health.
    enemy->data.Health = 10;
    enemy->data.MoveSpeed = 30;
    Run(1.0);
    enemy->GetHit(5, true);
    enemy->GetFreeze(0.5f);
    enemy->CollisionController(nullptr);
    Run(3.0);
    EXPECT_FALSE(obj) << "died, faded and went";
}

TEST_F(EnemyDeathTest, AMissingPartIsReportedOnceAndTheEnemyGoesOn) {
    res_.dir.Write("Prefabs/Characters/Enemies/Enemy_01.json", R"({
        "name": "Broken_01", "tag": "Enemy", "layer": "Gameplay",
        "components": [{"type": "Enemy01", "enemyID": "01"}]})");
    // The template has to leave the cache before the first spawn, or an already loaded copy would
    // be used instead of the broken one.
    Resources::ClearCache();
    MakeBattle();
    test::LogCapture log;
    Ref<EnemyController> first(Spawn("01"));
    Spawn("01");
    Run(1.0);
    for (const char* part : {"child 'Sprite'", "child 'Weapon'", "Animator"}) {
        int reports = 0;
        for (const std::string& line : log.Lines("error"))
            reports += line.find("'Broken_01'") != std::string::npos &&
                       line.find(part) != std::string::npos;
        EXPECT_EQ(reports, 1) << part << ": once for two enemies";
    }
    ASSERT_TRUE(first);
    EXPECT_LT(first->transform().localPosition.x, 900) << "walks without its pictures";
    first->GetHit(500, false);
    Run(0.2);
    EXPECT_FALSE(first) << "dies at once without a death animation";
    // Drops the broken template again so that later tests do not spawn it from the cache.
    Resources::ClearCache();
}

}  // namespace
}  // namespace hl
