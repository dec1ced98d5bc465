#pragma once
#include <string>

#include "data/UnitData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// A soldier on a lane position: fires at enemies ahead in its lane, reloads on a tap, upgrades
// once per battle on a hold, takes hits from enemy weapons, freezes and dies. The eight unit
// kinds (Unit01..Unit08) differ in Shoot.
class UnitController : public Component {
  public:
    struct Status {
        float CurrentHealth = 0;
        int CurrentShoot = 0;
        int CurrentAmmo = 0;
        int CurrentLane = 0;
        bool IsActive = false;  // placed on a position
        bool IsUpgraded = false;
        bool IsCanUpgrade = false;
        bool IsUpgrading = false;
        bool IsFreezing = false;
        bool IsCanShoot = false;
        bool IsOutOfAmmo = false;
    };
    struct Action {
        bool Idle = false, Shoot = false, Reload = false, Dead = false;
    };

    std::string unitID;  // template setting, e.g. "01"
    UnitData data;       // this unit's copy, permanent upgrades applied
    Status status;
    Action action;

    // Called by the placement bar on drop.
    virtual void SetActive(bool isActive);
    virtual void GetHit(float damage);
    virtual void GetFreeze(float timeFreeze);
};

void RegisterUnitComponents();

}  // namespace hl
