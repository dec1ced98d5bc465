#include "battle/Enemies.h"

#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
SpriteRenderer* SpriteOf(GameObject* obj) {
    return obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
}

// A prop of the enemy (rock, signal) draws just above its body, among the characters of its lane.
void DrawAboveBody(GameObject* prop, const Ref<SpriteRenderer>& body) {
    SpriteRenderer* sprite = SpriteOf(prop);
    if (sprite && body) sprite->sortingOrder = body->sortingOrder + 1;
}

// Steps that outlive the enemy's own object run on the running battle's controller, so they end
// with the battle; without one (a test of the enemy alone) on the given host.
Component* BattleHost(Component* fallback) {
    GameplayController* battle = Master::Gameplay.Get();
    if (battle && battle->gameObject().activeInHierarchy()) return battle;
    return fallback;
}
}  // namespace

// ---------------------------------------------------------------- Enemy03

void Enemy03::OnAwake() {
    canNotEffectSkill2 = Ref<GameObject>(FindPart("CanNotEffectSkill2"));
    SetShown(canNotEffectSkill2, false);
}

void Enemy03::GetFreeze(float) {
    SetShown(canNotEffectSkill2, true);
    Master::WaitAndDo(
        kMarkerTime, [this] { SetShown(canNotEffectSkill2, false); }, this);
}

// ---------------------------------------------------------------- Enemy05

void Enemy05::OnAwake() {
    weaponCollier = Ref<GameObject>(FindPart("WeaponCollier"));
    if (GameObject* collier = weaponCollier.Get())
        collierHome_ = collier->transform().localPosition;
    if (GameObject* rock = weapon.Get()) weaponHome_ = rock->transform().localPosition;
    SetShown(weaponCollier, false);
}

void Enemy05::OnLateUpdate() { DrawAboveBody(weapon.Get(), spriteRenderer); }

void Enemy05::Attack() {
    if (!BeginAttack()) return;
    PlayAnimation("Attack", [this] { Idle(); });
    Master::WaitAndDo(
        kHitWindowStart, [this] { Throw(); }, this);
}

// The rock leaves the hand: the collider rolls left and the weapon (the rock's picture) with it.
void Enemy05::Throw() {
    if (stopAllAction || !status.IsCanAttack) {
        status.IsAttacking = false;
        return;
    }
    PlaySound("snd_enemy05_attack", 0.2f);
    SetShown(weapon, true);
    SetShown(weaponCollier, true);
    const Vec3 along{-kThrowDistance, 0, 0};
    if (GameObject* collier = weaponCollier.Get()) {
        collier->transform().localPosition = collierHome_;
        Tween::LocalMove(collier, collierHome_ + along, kThrowTime).SetEase(Ease::Linear);
    }
    SpriteRenderer* rock = SpriteOf(weapon.Get());
    if (rock) {
        rock->gameObject().transform().localPosition = weaponHome_;
        Tween::LocalMove(&rock->gameObject(), weaponHome_ + along, kThrowTime)
            .SetEase(Ease::Linear);
        rock->sprite = std::string(kRocks) + "/1";
    }
    ShakeCamera(0.17f);
    Ref<Enemy05> self(this);
    auto afterRoll = [self] {
        if (self)
            Master::WaitAndDo(
                0.2f, [self] { self->Return(); }, self.Get());
    };
    if (rock)
        Master::PlayAnimation(rock, kRocks, 0, 5, 0.045f, false, afterRoll, RegistryHost());
    else
        afterRoll();
}

void Enemy05::Return() {
    if (GameObject* collier = weaponCollier.Get()) {
        Tween::Kill(collier);
        collier->transform().localPosition = collierHome_;
    }
    if (GameObject* rock = weapon.Get()) {
        Tween::Kill(rock);
        rock->transform().localPosition = weaponHome_;
    }
    SetShown(weaponCollier, false);
    SetShown(weapon, false);
    status.IsAttacking = false;
}

// ---------------------------------------------------------------- Enemy06

void Enemy06::Attack() {
    if (stopAllAction || !status.IsCanAttack) return;
    SetAnimationSpeed(0.7f);
    SetActionStatus("Attack");
    SetTimeToAttack();
    PlayAnimation("Attack", [this] {
        if (stopAllAction) return;  // shot down during the wind-up: no blast
        ShakeCamera(0.2f);
        PlaySound("snd_explosion");
        SetShown(weapon, true);
        Dead();
    });
}

// The blast (the weapon) stays out through the death animation.
void Enemy06::Dead() {
    if (stopAllAction) return;
    stopAllAction = true;
    SetShown(general, false);
    SetActionStatus("Dead");
    RemoveFromLane();
    RemoveCollider();
    DeathRewards();
    CheckLevelComplete();
    PlayAnimation("Dead", [this] { FadeOutAndDestroy([this] { SetShown(weapon, false); }); });
}

// ---------------------------------------------------------------- Enemy07

void Enemy07::OnAwake() {
    explosion = Ref<GameObject>(FindPart("Explosion"));
    SetShown(explosion, false);
}

void Enemy07::Dead() {
    if (stopAllAction) return;
    stopAllAction = true;
    RemoveAllEffect();
    if (Slider* bar = healthBar.Get()) SetShown(&bar->gameObject(), false);
    FinishDeath([this] { Detonate(); });
}

// The fuse and the blast run on the registry object; the enemy object goes with the last frame.
void Enemy07::Detonate() {
    PlaySound("snd_countdownBomb", 0.25f);
    Ref<Enemy07> self(this);
    Master::WaitAndDo(
        kFuseTime,
        [self] {
            if (!self) return;
            SetShown(self->explosion, true);
            if (SpriteRenderer* body = self->spriteRenderer.Get())
                SetShown(&body->gameObject(), false);
            ShakeCamera(0.19f);
            PlaySound("snd_explosion");
            Ref<GameObject> corpse(&self->gameObject());
            auto destroy = [corpse] {
                if (corpse) Engine::Get().Destroy(corpse.Get());
            };
            // The blast's frames run on the blast itself, so they end with the battle.
            if (SpriteRenderer* blast = SpriteOf(self->explosion.Get()))
                Master::PlayAnimation(blast, "Textures/Effects/Explosion", 0, 11, 0.05f, false,
                                      destroy, blast);
            else
                destroy();
        },
        BattleHost(RegistryHost()));
}

// ---------------------------------------------------------------- Enemy09

void Enemy09::OnAwake() {
    jamming = Ref<AudioSource>(gameObject().GetComponent<AudioSource>());
    if (!jamming) ReportMissing("no AudioSource for its jamming sound");
}

void Enemy09::OnStart() {
    // The endless signal runs on a component of this enemy that hosts nothing else (the
    // animation stops its host's other routines), so it ends with the enemy.
    if (SpriteRenderer* wifi = SpriteOf(weapon.Get()))
        Master::PlayAnimation(wifi, kWifi, 0, 9, 0.05f, true, nullptr, jamming.Get());
}

void Enemy09::OnUpdate() {
    if (Master::isLevelComplete || Time::timeScale == 0) SetJamming(false);
}

void Enemy09::OnLateUpdate() { DrawAboveBody(weapon.Get(), spriteRenderer); }

// Replaces attacking: from the jam line on it stands and jams until frozen or dead.
void Enemy09::AttackController() {
    if (stopAllAction) return;
    status.IsCanAttack = transform().localPosition.x <= kJamLine;
    SetShown(weapon, status.IsCanAttack);
    SetBlock(status.IsCanAttack);
    SetJamming(status.IsCanAttack);
    if (status.IsFreezing) {
        SetShown(weapon, false);
        SetJamming(false);
        SetBlock(false);
    }
}

void Enemy09::Dead() {
    SetJamming(false);
    EnemyController::Dead();
    SetBlock(false);
}

void Enemy09::SetJamming(bool on) {
    AudioSource* source = jamming.Get();
    if (!source) return;
    // A finished or paused battle stays silent, whatever the next check decides.
    if (Master::isLevelComplete || Time::timeScale == 0) on = false;
    if (!on) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    if (AudioController* audio = Master::Audio.Get()) source->mute = !audio->isSoundOn;
    if (!source->isPlaying()) source->Play();
}

void Enemy09::SetBlock(bool blocked) {
    if (GameplayController* battle = Master::Gameplay.Get())
        battle->isBlockUnitSelectByEnemy = blocked;
}

// ---------------------------------------------------------------- registration

namespace {
template <class T>
void RegisterEnemy(const std::string& name) {
    ComponentRegistry::Get()
        .Register<T>(name)
        .Field("enemyID", &EnemyController::enemyID)
        .Field("weaponName", &EnemyController::weaponName)
        .Field("timeUpdate", &EnemyController::timeUpdate)
        .Field("isAutoSetSprite", &EnemyController::isAutoSetSprite);
}
}  // namespace

void RegisterEnemyComponents() {
    RegisterEnemy<EnemyController>("EnemyController");
    RegisterEnemy<Enemy01>("Enemy01");
    RegisterEnemy<Enemy02>("Enemy02");
    RegisterEnemy<Enemy03>("Enemy03");
    RegisterEnemy<Enemy04>("Enemy04");
    RegisterEnemy<Enemy05>("Enemy05");
    RegisterEnemy<Enemy06>("Enemy06");
    RegisterEnemy<Enemy07>("Enemy07");
    RegisterEnemy<Enemy09>("Enemy09");
}

}  // namespace hl
