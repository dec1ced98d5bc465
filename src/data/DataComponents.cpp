#include "data/DataComponents.h"

#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/scene/ComponentRegistry.h"

namespace hl {

void RegisterDataComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<LevelDataController>("LevelDataController")
        .Field("totalLevel", &LevelDataController::totalLevel);
    registry.Register<QuestDataController>("QuestDataController");
}

}  // namespace hl
