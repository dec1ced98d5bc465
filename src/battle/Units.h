#pragma once
#include "battle/UnitController.h"

namespace hl {

// The eight unit kinds: each fires its own way (bullets, their delays and lifetimes, the shot
// animation's speed, whether a shot uses ammunition). Bullet lifetimes are scaled seconds.

// Rifle: two half-strength bullets per shot, 0.15 s and 0.45 s after it starts.
class Unit01 : public UnitController {
  public:
    void OnStart() override;
    void Shoot() override;
};

// Flamethrower: a short-lived jet; never runs out of fuel.
class Unit02 : public UnitController {
  public:
    void Shoot() override;
};

// Submachine gun: its upgraded shot is a beam that lasts a quarter of a second.
class Unit03 : public UnitController {
  public:
    void Shoot() override;
};

// Rocket launcher.
class Unit04 : public UnitController {
  public:
    void Shoot() override;
};

// Magnum: one round that flies until it hits or leaves the screen.
class Unit05 : public UnitController {
  public:
    void Shoot() override;
};

// Shotgun: fires without a shot animation, so a shot may come while one is still shown;
// upgraded, a second blast follows.
class Unit06 : public UnitController {
  public:
    void Shoot() override;
};

// Sniper: the round leaves a moment after the shot starts.
class Unit07 : public UnitController {
  public:
    void Shoot() override;
};

// Heavy machine gun: like the shotgun, with shorter bursts.
class Unit08 : public UnitController {
  public:
    void Shoot() override;
};

}  // namespace hl
