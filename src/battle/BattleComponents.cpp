/*
 * Calls the register function of each battle module in turn, so that a single call makes the
 * components of lanes, level, gameplay, units, bullets, enemies and both selections known to the
 * registry.
 */
#include "battle/BattleComponents.h"

#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/LevelController.h"
#include "battle/SkillSelect.h"
#include "battle/UnitController.h"
#include "battle/UnitSelect.h"

namespace hl {

void RegisterBattleComponents() {
    RegisterLaneComponents();
    RegisterLevelComponents();
    RegisterGameplayComponents();
    RegisterUnitSelectComponents();
    RegisterUnitComponents();
    RegisterBulletComponents();
    RegisterEnemyComponents();
    RegisterSkillSelectComponents();
}

}  // namespace hl
