#pragma once
#include "battle/EnemyController.h"
#include "platform/base/Math.h"

namespace hl {

class AudioSource;

// Plain walking melee enemies.
class Enemy01 : public EnemyController {};
class Enemy02 : public EnemyController {};
class Enemy04 : public EnemyController {};

// Cannot be frozen: a freeze only shows the child "CanNotEffectSkill2" for 2 s.
class Enemy03 : public EnemyController {
  public:
    static constexpr float kMarkerTime = 2.0f;
    Ref<GameObject> canNotEffectSkill2;

    void OnAwake() override;
    void GetFreeze(float timeFreeze) override;
};

// Throws a rock: the child "WeaponCollier" (the part that hits) rolls 200 units left from the
// hand while the weapon shows the rock's frames.
class Enemy05 : public EnemyController {
  public:
    static constexpr float kThrowDistance = 200;
    static constexpr float kThrowTime = 0.7f;
    static constexpr const char* kRocks = "Textures/Characters/Enemies/Enemy_05/Attack/Rocks";
    Ref<GameObject> weaponCollier;

    void OnAwake() override;
    void OnLateUpdate() override;
    void Attack() override;

  private:
    void Throw();
    void Return();
    Vec3 collierHome_;
    Vec3 weaponHome_;
};

// Blows itself up at its first attack (the weapon is the blast) and dies.
class Enemy06 : public EnemyController {
  public:
    void Attack() override;
    void Dead() override;
};

// Explodes 0.8 s after its death animation (the child "Explosion" hurts the units it touches).
class Enemy07 : public EnemyController {
  public:
    static constexpr float kFuseTime = 0.8f;
    Ref<GameObject> explosion;

    void OnAwake() override;
    void Dead() override;

  private:
    void Detonate();
};

// Stops at local x 490 and jams the radio there: units cannot be placed while it stands (the
// battle's isBlockUnitSelectByEnemy) and it plays its own looping sound. Freezing lifts both.
class Enemy09 : public EnemyController {
  public:
    static constexpr float kJamLine = 490;
    static constexpr const char* kWifi = "Textures/Characters/Enemies/Enemy_09/Wifi";
    Ref<AudioSource> jamming;  // the object's own looping source (template setting)

    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void AttackController() override;
    void Dead() override;

  private:
    void SetJamming(bool on);
    static void SetBlock(bool blocked);
};

}  // namespace hl
