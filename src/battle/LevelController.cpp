#include "battle/LevelController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterLevelComponents() {}

}  // namespace hl
