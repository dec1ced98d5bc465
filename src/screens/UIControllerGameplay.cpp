#include "screens/UIControllerGameplay.h"

namespace hl {

// Placeholder until the component lands.
void RegisterGameplayScreenComponents() {}

}  // namespace hl
