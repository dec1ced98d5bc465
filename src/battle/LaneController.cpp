#include "battle/LaneController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterLaneComponents() {}

}  // namespace hl
