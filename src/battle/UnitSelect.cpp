#include "battle/UnitSelect.h"

namespace hl {

// Placeholder until the component lands.
void RegisterUnitSelectComponents() {}

}  // namespace hl
