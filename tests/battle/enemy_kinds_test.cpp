/*
 * Runs the real enemy templates and checks what each kind adds to the common enemy. The first
 * tests cover what the kinds share: bound parts, pictures chosen by the enemy's own ID, drawing
 * order and freezing. The others follow one kind each through its special attack or death,
 * sampling just before and just after a moment when something should switch. Their time steps
 * therefore depend on animation lengths and check intervals, and changing one shifts the samples
 * after it.
 */
#include <gtest/gtest.h>

#include "battle/Enemies.h"
#include "battle/EnemyFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Widgets.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using EnemyKindsTest = test::EnemyFixture;

TEST_F(EnemyKindsTest, EveryTemplateBindsItsPartsAndPlaysItsStates) {
    struct Case {
        const char* id;
        const char* kind;
        const char* weapon;
    };
    const Case cases[] = {{"01", "Enemy01", "Weapon"}, {"02", "Enemy02", "Weapon"},
                          {"03", "Enemy03", "Weapon"}, {"04", "Enemy04", "WeaponEnemyFreeze"},
                          {"05", "Enemy05", "Weapon"}, {"06", "Enemy06", "Weapon"},
                          {"07", "Enemy07", "Weapon"}, {"09", "Enemy09", "Weapon"}};
    MakeBattle();
    // Capturing starts after the battle is made, so only errors from spawning and running the
    // enemies count.
    test::LogCapture log;
    for (const Case& c : cases) {
        EnemyController* enemy = Spawn(c.id);
        ASSERT_NE(enemy, nullptr) << c.id;
        const ComponentRegistry::TypeInfo* kind = ComponentRegistry::Get().Find(c.kind);
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->isInstance(*enemy)) << c.id;
        EXPECT_EQ(enemy->enemyID, c.id);
        EXPECT_TRUE(enemy->gameObject().CompareTag("Enemy"));
        EXPECT_NE(enemy->gameObject().GetComponent<BoxCollider2D>(), nullptr) << c.id;
        ASSERT_TRUE(enemy->weapon) << c.id;
        EXPECT_EQ(enemy->weapon->name, c.weapon);
        EXPECT_TRUE(enemy->weapon->CompareTag("WeaponEnemy"));
        EXPECT_EQ(enemy->weapon->parent(), &enemy->gameObject());
        EXPECT_FALSE(enemy->weapon->activeSelf());
        ASSERT_TRUE(enemy->spriteRenderer && enemy->freezeEffect && enemy->healthBar) << c.id;
        EXPECT_FALSE(enemy->freezeEffect->gameObject().activeSelf());
        EXPECT_FALSE(enemy->healthBar->gameObject().activeSelf());
        EXPECT_TRUE(enemy->critical);
        Animator* anim = enemy->animator.Get();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->LoadController()) << c.id;
        for (const char* state : {"Idle", "Walk", "Attack", "Dead"})
            EXPECT_TRUE(anim->HasState(state)) << c.id << " " << state;
    }
    Run(0.5);
    // The pictures are read in a second pass, once every enemy has had half a second to start
    // walking. Each enemy is found again by its ID among the children of the enemies' root.
    for (const Case& c : cases) {
        SpriteRenderer* sprite = nullptr;
        for (auto& child : enemies_->children())
            if (auto* e = child->GetComponent<EnemyController>(); e && e->enemyID == c.id)
                sprite = e->spriteRenderer.Get();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sprite.rfind(
                      std::string("Textures/Characters/Enemies/Enemy_") + c.id + "/Walk/", 0),
                  0u)
            << sprite->sprite;
        EXPECT_EQ(sprite->sortingOrder, -990 - 200);
    }
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines("error").empty()) << log.Lines("error").front();
}

TEST_F(EnemyKindsTest, EachKindWearsItsOwnPicturesOverASharedAnimation) {
    MakeBattle();
    EnemyController* enemy = Spawn("02", 1, 900, 321.7f);
    // Replaced before the first frame, so the enemy starts with the animation of another kind
    // while its ID stays "02".
    enemy->animator->controller = "Animations/Enemies/Enemy_01";
    Run(0.5);
    // A reference, not a copy: the last expectation reads the picture shown after the hit through
    // the same name.
    const std::string& shown = enemy->spriteRenderer->sprite;
    EXPECT_EQ(shown.rfind("Textures/Characters/Enemies/Enemy_02/Walk/", 0), 0u) << shown;
    // The height is cut to a whole number, 321.7 to 321, which gives -1311. An enemy higher on the
    // field gets a lower order.
    EXPECT_EQ(enemy->spriteRenderer->sortingOrder, -990 - 321);
    enemy->GetHit(1000, false);
    Run(0.3);
    EXPECT_EQ(shown.rfind("Textures/Characters/Enemies/Enemy_02/Dead/", 0), 0u) << shown;
}

TEST_F(EnemyKindsTest, AFrozenEnemyStandsStillUntilTheThaw) {
    MakeBattle();
    EnemyController* enemy = Spawn("01");
    Run(0.5);
    enemy->GetFreeze(1.0f);
    EXPECT_TRUE(enemy->freezeEffect->gameObject().activeSelf());
    // Read after the freeze with no frame in between, so even one more step of walking would show
    // as a difference.
    const float x = enemy->transform().localPosition.x;
    Run(0.5);
    EXPECT_FLOAT_EQ(enemy->transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(enemy->animator->speed, 0);
    EXPECT_FLOAT_EQ(enemy->freezeEffect->fillAmount, 1) << "the ice fills in 0.3 s";
    Run(0.6);
    EXPECT_FALSE(enemy->status.IsFreezing);
    EXPECT_FALSE(enemy->freezeEffect->gameObject().activeSelf());
    // The thaw has only just happened, so the enemy gets a little time to walk again before its
    // place is compared.
    Run(0.3);
    EXPECT_LT(enemy->transform().localPosition.x, x);
}

TEST_F(EnemyKindsTest, Enemy03IgnoresTheFreezeAndShowsItsMarkerForTwoSeconds) {
    MakeBattle();
    auto* enemy = Spawn<Enemy03>("03");
    Run(0.5);
    ASSERT_TRUE(enemy->canNotEffectSkill2);
    EXPECT_FALSE(enemy->canNotEffectSkill2->activeSelf());
    const float x = enemy->transform().localPosition.x;
    // The freeze asks for 5 s, but the marker is seen at 1.0 s and gone at 2.1 s, so its time does
    // not follow the length of the freeze.
    enemy->GetFreeze(5.0f);
    Run(1.0);
    EXPECT_FALSE(enemy->status.IsFreezing);
    EXPECT_TRUE(enemy->canNotEffectSkill2->activeSelf());
    EXPECT_LT(enemy->transform().localPosition.x, x) << "walks on";
    Run(1.1);
    EXPECT_FALSE(enemy->canNotEffectSkill2->activeSelf());
}

TEST_F(EnemyKindsTest, Enemy09JamsFromTheLineUntilFrozenAndAgainAfterTheThaw) {
    MakeBattle();
    auto* enemy = Spawn<Enemy09>("09", 1, 500);
    // At 18 px a second the enemy has covered about 5 px, from 500 to 495, and is still short of
    // the line. It needs about 0.56 s to reach 490.
    Run(0.3);
    EXPECT_FALSE(battle_->isBlockUnitSelectByEnemy);
    EXPECT_TRUE(enemy->action.Walk);
    Run(1.0);  // 18 px a second: past the line at 490
    EXPECT_TRUE(battle_->isBlockUnitSelectByEnemy);
    EXPECT_TRUE(enemy->weapon->activeSelf());
    ASSERT_TRUE(enemy->jamming);
    EXPECT_TRUE(enemy->jamming->isPlaying());
    EXPECT_FLOAT_EQ(enemy->jamming->volume, 0.35f);
    Run(0.3);
    EXPECT_TRUE(enemy->action.Idle) << "stands at the line";

    enemy->GetFreeze(1.0f);
    // A quarter of a second lets the enemy notice the freeze and release the block, the weapon and
    // the sound together. The next second carries it past the thaw.
    Run(0.25);
    EXPECT_FALSE(battle_->isBlockUnitSelectByEnemy);
    EXPECT_FALSE(enemy->weapon->activeSelf());
    EXPECT_FALSE(enemy->jamming->isPlaying());
    Run(1.0);
    EXPECT_TRUE(battle_->isBlockUnitSelectByEnemy) << "jams again after the thaw";
    EXPECT_TRUE(enemy->jamming->isPlaying());

    Time::timeScale = 0;
    Run(test::kFrame);
    EXPECT_FALSE(enemy->jamming->isPlaying()) << "silent while paused";
    Time::timeScale = 1;
    Master::isLevelComplete = true;
    // Looks at every frame, because a sound that restarts at a check and stops again soon after
    // could be missed by a single look at the end.
    bool sounded = false;
    for (int i = 0; i < 30; ++i) {
        Run(test::kFrame);
        sounded = sounded || enemy->jamming->isPlaying();
    }
    EXPECT_FALSE(sounded) << "silent once the level is over, not restarted at each check";
    // The flag is shared by the whole game, so it is put back before the death below and for later
    // tests.
    Master::isLevelComplete = false;

    enemy->GetHit(1000, false);
    Run(0.1);
    EXPECT_TRUE(enemy->stopAllAction);
    // A death has to lift the block as well, or the player could not select units after the jammer
    // is gone.
    EXPECT_FALSE(battle_->isBlockUnitSelectByEnemy);
    EXPECT_FALSE(enemy->jamming->isPlaying());
}

TEST_F(EnemyKindsTest, Enemy06BlowsUpAtItsFirstAttack) {
    MakeBattle();
    Ref<Enemy06> enemy(Spawn<Enemy06>("06", 1, 600));
    // The unit stands 5 px in front of the enemy, so the attack begins almost at once.
    PlaceUnit(1, 595);
    Run(0.3);
    EXPECT_TRUE(enemy->action.Attack);
    EXPECT_FALSE(enemy->stopAllAction);
    // Six frames at 10 x 0.7 = 7 a second last about 0.86 s, so 0.9 s carries the attack to its
    // end, where the blast also kills the enemy.
    Run(0.9);  // six frames at 10 a second, played at 0.7
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->stopAllAction);
    EXPECT_TRUE(enemy->weapon->activeSelf()) << "the blast stays out while it dies";
    // Blowing itself up counts as a kill, just like being shot.
    EXPECT_EQ(Kills(), 1);
    Run(2.0);
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyKindsTest, Enemy06ShotDownBeforeItsBlastDoesNotExplode) {
    MakeBattle();
    Ref<Enemy06> enemy(Spawn<Enemy06>("06", 1, 600));
    PlaceUnit(1, 595);
    Run(0.3);
    // The attack has begun but its blast is still more than half a second away, so the hit has to
    // cancel it.
    enemy->GetHit(1000, false);
    // The weapon is checked after every frame, since a short blast could come and go between two
    // samples. The loop ends early once the enemy is destroyed.
    for (int i = 0; i < 60 && enemy; ++i) {
        Run(test::kFrame);
        if (enemy) {
            EXPECT_FALSE(enemy->weapon->activeSelf());
        }
    }
}

TEST_F(EnemyKindsTest, Enemy07ExplodesAfterItsDeathAnimation) {
    MakeBattle();
    Ref<Enemy07> enemy(Spawn<Enemy07>("07"));
    Run(0.3);
    enemy->GetHit(1000, false);
    Run(0.05);
    ASSERT_TRUE(enemy->stopAllAction);
    EXPECT_TRUE(enemy->general->activeSelf()) << "only the health bar hides";
    EXPECT_FALSE(enemy->healthBar->gameObject().activeSelf());
    // This sample comes 1.35 s after the hit and the next one at 1.55 s, so the explosion has to
    // begin between them.
    Run(0.6 + 0.7);  // the death animation, most of the fuse
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->explosion->activeSelf());
    Run(0.2);
    EXPECT_TRUE(enemy->explosion->activeSelf());
    EXPECT_FALSE(enemy->spriteRenderer->gameObject().activeSelf());
    // Twelve frames of 0.05 s take 0.6 s, so the explosion has played out and the enemy is
    // removed.
    Run(0.7);  // twelve frames at 0.05 s
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyKindsTest, Enemy05RollsItsRockDownTheLane) {
    MakeBattle();
    auto* enemy = Spawn<Enemy05>("05", 1, 600);
    PlaceUnit(1, 450);
    Run(test::kFrame);
    // A range of 200 covers the 150 px between the enemy at 600 and the unit at 450.
    enemy->data.Range = 200;
    Run(0.25);
    ASSERT_TRUE(enemy->status.IsAttacking);
    GameObject* collier = enemy->weaponCollier.Get();
    ASSERT_NE(collier, nullptr);
    // The resting place is kept to measure how far the rock rolls and to check that it returns
    // there, ready for the next throw.
    const float home = collier->transform().localPosition.x;
    EXPECT_FALSE(collier->activeSelf());
    // The rock does not appear when the attack starts but partway through it, so it is checked
    // hidden first and visible 0.35 s later.
    Run(0.35);
    EXPECT_TRUE(collier->activeSelf());
    EXPECT_TRUE(enemy->weapon->activeSelf());
    Run(0.2);
    EXPECT_LT(collier->transform().localPosition.x, home - 40) << "rolling left";
    Run(0.4);
    EXPECT_FALSE(collier->activeSelf());
    EXPECT_FALSE(enemy->weapon->activeSelf());
    EXPECT_FLOAT_EQ(collier->transform().localPosition.x, home);
    EXPECT_FALSE(enemy->status.IsAttacking);
}

}  // namespace
}  // namespace hl
