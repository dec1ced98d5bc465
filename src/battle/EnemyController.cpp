#include "battle/EnemyController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterEnemyComponents() {}

}  // namespace hl
