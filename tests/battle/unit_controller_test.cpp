// The common unit behaviour: targets, cadence, ammunition, taps and holds, the in-battle
// upgrade, hits, freezes and death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/EnemyController.h"
#include "battle/LevelController.h"
#include "battle/UnitController.h"
#include "battle/UnitFixture.h"
#include "battle/Units.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using test::UnitFixture;
using test::UnitRecord;

class UnitTest : public UnitFixture {
  protected:
    // A unit whose upgrade (100 gold) is on offer, with the finger down on it.
    UnitController* HoldOnUpgradableUnit(int gold) {
        MakeBattle({.attackSpeed = 0, .shotsToUpgrade = 1, .price = 50});
        auto* unit = MakeUnit("03");
        battle->gold = gold;
        // Written in by hand to meet the one shot the record asks for, so the upgrade is on offer
        // without an enemy to fire at.
        unit->status.CurrentShoot = 1;
        // The finger is not lifted here. The caller runs the frames and decides whether and when
        // to release.
        engine_.input().PressAt(BodyOf(unit));
        return unit;
    }
};

// One situation put to CheckIsCanShoot. The defaults describe a unit that may fire, with its
// target on lane 1, rounds left and no blocking state, so a row lists values only as far as the
// last one that departs from them.
struct TargetCase {
    const char* name;
    Vec2 enemy;  // relative to the unit, design pixels
    int enemyLane = 1;
    bool frozen = false, reloading = false, dead = false;
    int ammo = 3;
    // -1 means unlimited, and then the counter does not matter: -5 rounds still fire, while 0
    // rounds of a magazine of 3 do not.
    int magazine = 3;  // NumberOfAmmoToReload
    bool expected = true;
};

TEST_F(UnitTest, TargetTest) {
    // The rows at 149 and 151 bracket the range straight ahead. The offset (100, 100) is about 141
    // pixels away and counts as within it, whereas a single pixel behind the unit is already no
    // target.
    const TargetCase cases[] = {
        {"level with the unit, in range", {0, 0}},
        {"just to its left", {-1, 0}, 1, false, false, false, 3, 3, false},
        {"ahead, just inside the range", {149, 0}},
        {"ahead, just past the range", {151, 0}, 1, false, false, false, 3, 3, false},
        {"up the lane within range", {100, 100}},
        {"on another lane", {20, 0}, 2, false, false, false, 3, 3, false},
        {"frozen", {20, 0}, 1, true, false, false, 3, 3, false},
        {"reloading", {20, 0}, 1, false, true, false, 3, 3, false},
        {"dead", {20, 0}, 1, false, false, true, 3, 3, false},
        {"empty magazine", {20, 0}, 1, false, false, false, 0, 3, false},
        {"unlimited ammunition, counter below zero", {20, 0}, 1, false, false, false, -5, -1},
    };
    MakeBattle();
    auto* unit = MakeUnit("04", {300, 300}, false);
    ASSERT_NE(unit, nullptr);
    unit->status.CurrentLane = kLane;
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied for each row, or the enemy of an earlier row would still count as
        // a target.
        lanes->listLanes[1].clear();
        lanes->listLanes[2].clear();
        MakeEnemy(Vec2{300, 300} + c.enemy, c.enemyLane);
        unit->status.IsFreezing = c.frozen;
        // Clears the other action flags too, so that a reload or death from the row before does
        // not block this one.
        unit->action = {};
        unit->action.Reload = c.reloading;
        unit->action.Dead = c.dead;
        unit->status.CurrentAmmo = c.ammo;
        unit->data.NumberOfAmmoToReload = c.magazine;
        // Called directly, with no frame run in between, so the unit's own update cannot change
        // the state set above.
        unit->CheckIsCanShoot();
        EXPECT_EQ(unit->status.IsCanShoot, c.expected);
    }
}

TEST_F(UnitTest, ShotTimeFollowsAttackSpeed) {
    // Up to 69 these values follow (70 - speed) / 10: 0 gives 7.0, 30 gives 4.0 and 69 gives 0.1.
    // At 70 and 85 the time is a fixed 0.2, so 70 waits longer than 69.
    const std::pair<float, float> cases[] = {
        {0, 7.0f}, {30, 4.0f}, {69, 0.1f}, {70, 0.2f}, {85, 0.2f}};
    MakeBattle();
    auto* unit = MakeUnit("04", {300, 300}, false);
    for (auto [attackSpeed, expected] : cases) {
        unit->data.AttackSpeed = attackSpeed;
        unit->SetTimeToShoot();
        EXPECT_NEAR(unit->timeToShoot, expected, 1e-4f) << attackSpeed;
    }
}

TEST_F(UnitTest, FirstShotAtTheFirstCheckThenTheCountdown) {
    MakeBattle({.attackSpeed = 30, .ammo = 20});  // countdown 4.0: 16 checks of 0.25
    auto* unit = MakeUnit("04");
    MakeEnemy({350, 300});
    Run(0.15);
    EXPECT_EQ(unit->status.CurrentShoot, 0);
    Run(0.1);  // the first check, 0.2 s after the drop
    EXPECT_EQ(unit->status.CurrentShoot, 1);
    EXPECT_EQ(Bullets("Bullet_04").size(), 1u);
    Run(3.05);  // 3.4 s: the sixteenth check after the first shot is due
    EXPECT_EQ(unit->status.CurrentShoot, 1);
    // Now 3.45 s after the drop. Checks come every 0.2 s, so 16 of them take 3.2 s and the second
    // shot falls at 0.2 + 3.2 = 3.4 s, although the countdown itself starts at 4.0.
    Run(0.15);
    EXPECT_EQ(unit->status.CurrentShoot, 2);

    // Losing the target clears the first-shot flag: the next target is fired at at once.
    lanes->listLanes[kLane].resize(1);  // only the unit
    Run(0.4);
    EXPECT_FALSE(unit->isFirstShoot);
    MakeEnemy({320, 300});
    // Time for a single check. The last shot was less than a second ago, so a countdown still
    // running would hold this one back.
    Run(0.21);
    EXPECT_EQ(unit->status.CurrentShoot, 3);
}

TEST_F(UnitTest, DoubleSpeedQuartersTheRealTimeBetweenShots) {
    MakeBattle({.attackSpeed = 30, .ammo = 20});
    auto* unit = MakeUnit("04");
    MakeEnemy({350, 300});
    // The scale acts twice: checks come twice as often in real time, and each takes off twice as
    // much. The 3.2 s between shots become 8 x 0.1 = 0.8 s, which puts the shots at 0.1 and 0.9 s;
    // the checks below look at 0.12, 0.87 and 0.97 s.
    Time::timeScale = 2;
    // First shot at 0.1 s of real time; then 8 checks of 0.5 every 0.1 s real time.
    engine_.RunSeconds(0.12, test::kFrame);
    EXPECT_EQ(unit->status.CurrentShoot, 1);
    engine_.RunSeconds(0.75, test::kFrame);
    EXPECT_EQ(unit->status.CurrentShoot, 1);
    engine_.RunSeconds(0.1, test::kFrame);
    EXPECT_EQ(unit->status.CurrentShoot, 2);
}

TEST_F(UnitTest, TheCountdownStepIsTheNominalFrameWhateverTheFrameRate) {
    MakeBattle({.attackSpeed = 30, .ammo = 20});
    auto* unit = MakeUnit("04");
    MakeEnemy({350, 300});
    // The second shot is due at 3.4 s, between the two looks at 3.3 and 3.5 s. A step that grew
    // with the frame time would be 0.5 here, and the shot would already come after 8 checks, at
    // about 1.8 s.
    engine_.RunSeconds(3.3, 1.0 / 30);  // 30 frames per second: still 16 checks of 0.25
    EXPECT_EQ(unit->status.CurrentShoot, 1);
    engine_.RunSeconds(0.2, 1.0 / 30);
    EXPECT_EQ(unit->status.CurrentShoot, 2);
}

TEST_F(UnitTest, UnlimitedAmmunitionNeverAsksForAReload) {
    // Speed 70 gives a wait of 0.2, which one check of 0.25 uses up, so the unit can fire at check
    // after check.
    MakeBattle({.attackSpeed = 70, .ammo = -1});
    auto* unit = MakeUnit("03");
    MakeEnemy({350, 300});
    for (int i = 0; i < 30; ++i) {
        Run(0.2);
        EXPECT_FALSE(unit->reloadAlert->activeSelf());
    }
    EXPECT_GT(unit->status.CurrentShoot, 5);
    // The counter keeps falling below its start of -1 with the shots, and these negative values
    // must not be taken for an empty magazine.
    EXPECT_LT(unit->status.CurrentAmmo, -5);
    EXPECT_TRUE(unit->status.IsCanShoot);
    EXPECT_EQ(Played("snd_unitNeedReload"), 0);
}

TEST_F(UnitTest, AnEmptyMagazineAsksOnceAndATapReloadsIt) {
    MakeBattle({.attackSpeed = 70, .ammo = 2});
    auto* unit = MakeUnit("04");
    MakeEnemy({350, 300});
    // Some ten checks, far more than two rounds need. The shots stop at 2, and the alert sounds
    // once rather than at every later check.
    Run(2);
    EXPECT_EQ(unit->status.CurrentShoot, 2);
    EXPECT_EQ(unit->status.CurrentAmmo, 0);
    EXPECT_TRUE(unit->reloadAlert->activeSelf());
    EXPECT_EQ(Played("snd_unitNeedReload"), 1);

    engine_.input().PressAt(BodyOf(unit));
    // Press and release both arrive before the next frame. With the magazine empty, such a tap
    // begins a reload instead of a hold.
    engine_.input().ReleaseAt(BodyOf(unit));
    Run(0.1);
    EXPECT_TRUE(unit->action.Reload);
    EXPECT_FALSE(unit->isHoldingTouch);
    EXPECT_EQ(Played("snd_unitReload"), 1);
    // 6 / (8 x 0.6) = 1.25 s for the animation, which leaves about a third of a second for the
    // shot that follows.
    Run(1.5);  // 6 frames at 8 per second, at speed 0.6
    EXPECT_FALSE(unit->action.Reload);
    EXPECT_FALSE(unit->reloadAlert->activeSelf());
    EXPECT_GE(unit->status.CurrentAmmo, 1);
    EXPECT_EQ(unit->status.CurrentShoot, 3) << "the reloaded unit fires at once";
}

TEST_F(UnitTest, ATapWithAmmunitionStartsAHoldThatAnyReleaseEnds) {
    MakeBattle();
    auto* unit = MakeUnit("04");
    EXPECT_TRUE(touch->HasTouchEvent(TouchType::TouchUp, unit));
    engine_.input().PressAt(BodyOf(unit));
    Run(0.1);
    EXPECT_TRUE(unit->isHoldingTouch);
    EXPECT_FALSE(unit->action.Reload);
    EXPECT_TRUE(unit->healthShootBar->activeSelf()) << "bars show under the finger";
    // Lifted away from the unit, which still has to end the hold.
    engine_.input().ReleaseAt({1000, 600});
    Run(0.1);
    EXPECT_FALSE(unit->isHoldingTouch);
    EXPECT_FALSE(unit->healthShootBar->activeSelf());
}

TEST_F(UnitTest, AHoldUpgradesAndChargesAtTheEnd) {
    MakeBattle({.health = 100, .attackSpeed = 0, .ammo = 9, .shotsToUpgrade = 2, .price = 50});
    auto* unit = MakeUnit("03");
    battle->gold = 130;
    unit->status.CurrentShoot = 2;
    // Leaves 40 of 100 health, so that the healing by the upgrade can be seen.
    unit->GetHit(60);
    Run(0.3);
    EXPECT_TRUE(unit->status.IsCanUpgrade);
    EXPECT_TRUE(unit->upgradeAlert->activeSelf());
    EXPECT_EQ(unit->priceUpgrade->text, "100");
    EXPECT_EQ(unit->priceUpgrade->color, (Color{1.0f, 0.921569f, 0.0156863f, 1.0f}));

    engine_.input().PressAt(BodyOf(unit));
    Run(0.9);
    EXPECT_TRUE(unit->status.IsUpgrading);
    EXPECT_GT(unit->UpgradeBarValue(), 0.5f);
    EXPECT_TRUE(unit->upgradeBarSound->isPlaying());
    EXPECT_EQ(battle->gold, 130) << "nothing is charged before the bar is full";
    EXPECT_FALSE(unit->status.IsUpgraded);
    // 1.3 s of holding in all. The bar fills somewhere between 0.9 and 1.3 s, and only then do the
    // gold and the health change: 130 - 100 leaves 30.
    Run(0.4);
    EXPECT_TRUE(unit->status.IsUpgraded);
    EXPECT_EQ(battle->gold, 30);
    EXPECT_GT(unit->data.Health, 100);
    EXPECT_FLOAT_EQ(unit->status.CurrentHealth, unit->data.Health) << "fully healed";
    EXPECT_EQ(Played("snd_buy"), 1);
    EXPECT_FALSE(unit->upgradeAlert->activeSelf());
    // The finger is still down, so it is the finished upgrade that silences the bar and not a
    // release.
    Run(0.1);
    EXPECT_FALSE(unit->upgradeBarSound->isPlaying());
    engine_.input().ReleaseAt(BodyOf(unit));

    MakeEnemy({350, 300});
    Run(0.21);  // one check; the upgraded bullet lives 0.25 s
    EXPECT_EQ(Bullets("Bullet_03_Upgrade").size(), 1u);
    EXPECT_EQ(Bullets("Bullet_03").size(), 0u);
    // rfind from position 0 can match only at the very start, so 0 means that the path begins with
    // this folder.
    EXPECT_EQ(
        unit->spriteRenderer->sprite.rfind("Textures/Characters/Units/Unit_03/Upgrade/Shoot/", 0),
        0u)
        << unit->spriteRenderer->sprite;
    EXPECT_EQ(unit->spriteRenderer->sortingOrder, -1300);
}

TEST_F(UnitTest, AHoldWithoutEnoughGoldStaysStillUntilGoldComes) {
    // One gold short of the price of 100.
    auto* unit = HoldOnUpgradableUnit(99);
    Run(2);
    EXPECT_EQ(unit->UpgradeBarValue(), 0);
    EXPECT_FALSE(unit->upgradeBarSound->isPlaying());
    EXPECT_FALSE(unit->status.IsUpgraded);
    EXPECT_EQ(unit->priceUpgrade->color, (Color{1, 0, 0, 1}));
    // The finger has stayed down all along. Gold that arrives during the hold is enough to set the
    // bar going, with no new press.
    battle->gold = 100;
    Run(1.2);
    EXPECT_TRUE(unit->status.IsUpgraded);
    EXPECT_EQ(battle->gold, 0);
}

TEST_F(UnitTest, LiftingTheFingerLosesTheProgress) {
    auto* unit = HoldOnUpgradableUnit(500);
    // Short of the time the bar needs, which is more than 0.9 s.
    Run(0.8);
    engine_.input().ReleaseAt(BodyOf(unit));
    Run(0.1);
    EXPECT_EQ(unit->UpgradeBarValue(), 0);
    EXPECT_FALSE(unit->upgradeBar->gameObject().activeSelf());
    // Longer than a whole fill, so a bar that went on without the finger would have finished by
    // now.
    Run(2);
    EXPECT_FALSE(unit->status.IsUpgraded);
    EXPECT_EQ(battle->gold, 500);
}

TEST_F(UnitTest, EnemyWeaponsHitAndTheFreezingOneFreezes) {
    MakeBattle({.health = 100, .attackSpeed = 70, .ammo = 50});
    auto* unit = MakeUnit("04");
    GameObject* enemyObject = MakeEnemy({340, 300});
    auto* enemy = enemyObject->AddComponent<EnemyController>();
    enemy->enabled = false;  // a still enemy: only its weapon and numbers count here
    enemy->data.Damage = 30;
    GameObject* weapon = engine_.CreateObject("WeaponEnemyFreeze", enemyObject);
    weapon->tag = "WeaponEnemy";
    weapon->SetLayerByName("Gameplay");
    weapon->transform().localPosition = {200, 0, 0};  // out of reach
    weapon->AddComponent<BoxCollider2D>()->size = {20, 20};
    Run(0.5);
    const int shots = unit->status.CurrentShoot;
    EXPECT_GT(shots, 0);

    // Relative to the enemy at x = 340, so the weapon jumps from x = 540 to x = 300.
    weapon->transform().localPosition = {-40, 50, 0};  // into the unit's body
    Run(0.05);
    // The damage is read from the enemy although the weapon is a separate child object: 100 - 30 =
    // 70.
    EXPECT_FLOAT_EQ(unit->status.CurrentHealth, 70);
    EXPECT_TRUE(unit->status.IsFreezing);
    EXPECT_TRUE(unit->freezeEffect->gameObject().activeSelf());
    EXPECT_EQ(Played("snd_freeze"), 1);
    Run(0.4);
    EXPECT_FLOAT_EQ(unit->freezeEffect->fillAmount, 1.0f);
    EXPECT_EQ(unit->animator->speed, 0);

    // A second freeze a second later: the first thaw still ends the freeze at 2 s.
    Run(0.55);
    // About 1.0 s after the first freeze. The looks below fall at about 1.9 and 2.1 s, while this
    // second freeze, counted by itself, would last until 3.0 s.
    unit->GetFreeze(2);
    Run(0.9);
    EXPECT_TRUE(unit->status.IsFreezing);
    EXPECT_EQ(unit->status.CurrentShoot, shots) << "no shot while frozen";
    Run(0.2);
    EXPECT_FALSE(unit->status.IsFreezing);
    EXPECT_FALSE(unit->freezeEffect->gameObject().activeSelf());
    Run(0.5);
    EXPECT_GT(unit->status.CurrentShoot, shots);
}

// The game's own zombies: their weapons reach the soldier's body when they stop to attack.
TEST_F(UnitTest, ZombiesThatReachASoldierWoundAndFreezeIt) {
    MakeBattle({.health = 1000, .range = 0});  // a soldier that never fires
    WriteEnemies(25, 12);                      // the catalogue's reach
    auto* unit = MakeUnit("04");
    SpawnZombie("01", {450, 300});
    Run(8);
    EXPECT_LT(unit->status.CurrentHealth, 1000) << "the zombie's blows land";
    // Each blow takes 25, so the loss has to be a whole multiple of it.
    EXPECT_EQ(std::fmod(1000 - unit->status.CurrentHealth, 25.0f), 0.0f);
    EXPECT_FALSE(unit->status.IsFreezing);

    auto* cold = MakeUnit("04", {300, 500});
    cold->status.CurrentLane = 2;
    // MakeUnit and SpawnZombie put their object at the end of lane kLane. Each is taken off there
    // and entered on lane 2 by hand, and CurrentLane is changed to match, so that the two meet
    // only each other.
    lanes->listLanes[kLane].pop_back();
    lanes->listLanes[2].emplace_back(&cold->gameObject());
    GameObject* freezer = SpawnZombie("04", {450, 500});
    lanes->listLanes[kLane].pop_back();
    lanes->listLanes[2].emplace_back(freezer);
    freezer->GetComponent<EnemyController>()->status.CurrentLane = 2;
    bool frozen = false;
    // Looks after every frame, since a freeze wears off again and a single look at the end could
    // miss it.
    for (int i = 0; i < 8 * 60 && !frozen; ++i) {
        engine_.Tick(test::kFrame);
        frozen = cold->status.IsFreezing;
    }
    EXPECT_TRUE(frozen) << "the freezing zombie's blow freezes";
}

TEST_F(UnitTest, DeathCountsOnceAndFreesThePosition) {
    MakeBattle({.health = 100});
    auto* unit = MakeUnit("04");
    GameObject* position = engine_.CreateObject("Position", root);
    lanes->listUnitAtPosition.emplace_back(Ref<GameObject>(position),
                                           Ref<GameObject>(&unit->gameObject()));
    // A running level that one lost unit ends; its controller sits on an inactive object.
    GameObject* holder = engine_.CreateObject("Level");
    holder->SetActive(false);
    auto* level = holder->AddComponent<LevelController>();
    level->currentLevelData.NumberOfUnitsAllowedDead = 1;
    Master::Level = Ref<LevelController>(level);
    Master::SetGameState(true, false);
    unit->GetHit(150);
    // Called by hand, so the death and the end of the level are seen before any frame has passed.
    unit->HealthController();
    EXPECT_TRUE(unit->action.Dead);
    EXPECT_EQ(battle->unitsDead, 1);
    EXPECT_TRUE(Master::isLevelComplete) << "the end-of-level check runs at once";
    Run(0.1);
    // A further hit and a second call of Dead on a dying unit must change nothing: the count and
    // the sound both stay at one.
    unit->GetHit(50);
    unit->Dead();
    Run(0.2);
    EXPECT_EQ(battle->unitsDead, 1);
    EXPECT_EQ(Played("snd_unitDead"), 1);
    // The unit leaves its lane at once, although its body stays in the scene until the fade is
    // over.
    EXPECT_TRUE(lanes->GetCharactersInLaneByTag(kLane, "Unit").empty());
    EXPECT_FALSE(unit->general->activeSelf());
    // This handle turns empty when the object is destroyed, whereas the plain pointer would
    // dangle.
    Ref<GameObject> body(&unit->gameObject());
    Run(0.6);  // the Dead animation has played; the fade runs
    ASSERT_TRUE(body);
    EXPECT_LT(body->GetComponentInChildren<SpriteRenderer>()->color.a, 1.0f);
    Run(1.2);
    EXPECT_FALSE(body) << "destroyed after the fade";
    // This handle refers to the same unit, so it is empty once the body is gone.
    EXPECT_FALSE(lanes->listUnitAtPosition.back().second) << "its position is free";
    EXPECT_EQ(battle->unitsDead, 1);
}

TEST_F(UnitTest, AUnitWithoutABattleDoesNotCrash) {
    // Created straight from its prefab with no MakeBattle before it, so every call below has to
    // cope without a battle around the unit.
    GameObject* o = engine_.Instantiate(Master::GetUnitPrefabByID("01"));
    ASSERT_NE(o, nullptr);
    auto* unit = o->GetComponent<UnitController>();
    Ref<GameObject> body(o);
    Run(0.1);
    unit->SetActive(true);
    unit->OnTouchIn();
    unit->OnTouchUp();
    unit->GetFreeze(0.5f);
    // Outlasts the freeze of 0.5 s, so the reload and the fatal hit reach a thawed unit.
    Run(1);
    unit->Reload();
    unit->GetHit(1e6f);
    // Enough for the death animation and the fade, after which the body is destroyed here too.
    Run(3);
    EXPECT_FALSE(body);
}

TEST_F(UnitTest, AMissingPartIsReportedOnceAndTheUnitGoesOn) {
    MakeBattle({.attackSpeed = 70, .ammo = 50});
    // Replaces the prefab before the first unit is made from it, with neither a Sprite nor a
    // NormalSpawnBullet child.
    res_.dir.Write("Prefabs/Characters/Units/Unit_05.json",
                   R"({"name": "Unit_05", "tag": "Unit", "layer": "Gameplay",
                       "components": [{"type": "Unit05", "unitID": "05"},
                                      {"type": "BoxCollider2D", "size": [50, 110], "offset": [0, 55]}]})");
    test::LogCapture log;
    auto* first = MakeUnit("05", {300, 300});
    // Made from the same prefab, so it would double both counts if each unit reported its missing
    // parts for itself.
    auto* second = MakeUnit("05", {300, 200}, false);
    ASSERT_NE(second, nullptr);
    int sprite = 0, spawn = 0;
    for (const std::string& line : log.Lines("error")) {
        if (line.find("'Prefabs/Characters/Units/Unit_05'") == std::string::npos) continue;
        sprite += line.find("'Sprite'") != std::string::npos;
        spawn += line.find("'NormalSpawnBullet'") != std::string::npos;
    }
    EXPECT_EQ(sprite, 1);
    EXPECT_EQ(spawn, 1);
    MakeEnemy({350, 300});
    Run(1);
    EXPECT_GT(first->status.CurrentShoot, 1) << "shoots without its animator and sprite";
    ASSERT_FALSE(Bullets("Bullet_05").empty());
    // Without a spawn point the bullet starts from the unit's own position.
    EXPECT_EQ(Bullets("Bullet_05").front()->transform().position(), first->transform().position());
}

}  // namespace
}  // namespace hl
