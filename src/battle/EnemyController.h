#pragma once
#include <string>

#include "data/EnemyData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// One enemy on the battlefield: walks left along its lane, hits the first unit within reach,
// takes hits and freezes, drops gold when it dies and escapes at the left edge. The kinds
// Enemy01..Enemy07 and Enemy09 change single steps.
class EnemyController : public Component {
  public:
    struct Status {
        float CurrentHealth = 0;
        int CurrentLane = 0;  // 1-based, written by the spawner
        bool IsCanAttack = false;
        bool IsAttacking = false;
        bool IsFreezing = false;
        bool IsBurning = false;
        bool IsElectricShock = false;
        bool IsEscaped = false;
    };
    struct Action {
        bool Idle = false, Walk = false, Attack = false, Dead = false;
    };

    std::string enemyID;                // template setting
    std::string weaponName = "Weapon";  // template setting
    EnemyData data;                     // level-adjusted copy
    Status status;
    Action action;
    bool stopAllAction = false;  // dead or escaped

    virtual void GetHit(float damage, bool isCrit);
    virtual void GetFreeze(float timeFreeze);
};

void RegisterEnemyComponents();

}  // namespace hl
