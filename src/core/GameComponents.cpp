#include "core/GameComponents.h"

namespace hl {

void RegisterGameComponents() {}

}  // namespace hl
