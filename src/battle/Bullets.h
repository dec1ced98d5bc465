#pragma once
#include "battle/BulletController.h"

namespace hl {

// Rifle round: flies by its own speed besides the base flight and breaks on the first enemy.
class Bullet01 : public BulletController {
  public:
    float speed = 0;  // battle-root units per second of game time, added to the flight
    void OnUpdate() override;
    void CollisionController(GameObject& obj) override;

  protected:
    // Delivers the hit, shows `brokenState` and removes the bullet at the end of the frame.
    void Break(GameObject& obj, const char* brokenState);
};

// Sniper round: the rifle round's behaviour with its own broken state.
class Bullet07 : public Bullet01 {
  public:
    void CollisionController(GameObject& obj) override;
};

// Piercing beam: touches nothing; 0.15 s after its first frame it strikes every enemy along a
// ray to the right, each later enemy for less.
class Bullet03Upgrade : public BulletController {
  public:
    static constexpr float kStrikeDelay = 0.15f;  // game seconds after the first frame
    static constexpr float kRayDistance = 3000.0f;

    float decreasePercentDamageAfterEnemy = 70;
    float fadeOutTime = 0;  // seconds over which the beam's pictures fade away; 0 keeps them

    void OnStart() override;
    void CollisionController(GameObject&) override {}
    // Casts the ray now and deals the damage.
    void Strike();
};

// Composite bullet: hands its damage and critical flag to the sub-bullets directly below it.
class Bullet04 : public BulletController {
  public:
    void OnStart() override;
};

// Shotgun spread: the base behaviour.
class Bullet06 : public BulletController {};

}  // namespace hl
