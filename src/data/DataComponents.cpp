/*
 * Binds the data controller classes to the text names under which the component registry knows
 * them, and some of their tuning members to field names. Each name is a string literal beside the
 * C++ symbol, so renaming a class or member in code leaves the registered name unchanged.
 */
#include "data/DataComponents.h"

#include "data/EnemyDataController.h"
#include "data/LevelDataController.h"
#include "data/ProductDataController.h"
#include "data/QuestDataController.h"
#include "data/RewardController.h"
#include "data/SkillDataController.h"
#include "data/UnitDataController.h"
#include "platform/scene/ComponentRegistry.h"

namespace hl {

void RegisterDataComponents() {
    auto& registry = ComponentRegistry::Get();
    // Of this controller's numbers only the scene setting is bound; lastLevel is read from the
    // preferences store on load, and currentLevel is a static shared by all copies.
    registry.Register<LevelDataController>("LevelDataController")
        .Field("totalLevel", &LevelDataController::totalLevel);
    registry.Register<QuestDataController>("QuestDataController");
    registry.Register<UnitDataController>("UnitDataController")
        .Field("firstStarRequireUpgrade", &UnitDataController::firstStarRequireUpgrade)
        .Field("increaseStarPercentPerUpgrade", &UnitDataController::increaseStarPercentPerUpgrade)
        .Field("maxTimeToShoot", &UnitDataController::maxTimeToShoot)
        .Field("minTimeToShoot", &UnitDataController::minTimeToShoot);
    registry.Register<EnemyDataController>("EnemyDataController");
    registry.Register<ProductDataController>("ProductDataController");
    registry.Register<RewardController>("RewardController");
    registry.Register<SkillDataController>("SkillDataController")
        .Field("increasePercentPerUpgrade", &SkillDataController::increasePercentPerUpgrade)
        .Field("firstGemRequireUpgrade", &SkillDataController::firstGemRequireUpgrade)
        .Field("increasePercentGemPerUpgrade", &SkillDataController::increasePercentGemPerUpgrade);
}

}  // namespace hl
