#include "battle/GameplayController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterGameplayComponents() {}

}  // namespace hl
