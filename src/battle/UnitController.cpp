#include "battle/UnitController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterUnitComponents() {}

}  // namespace hl
