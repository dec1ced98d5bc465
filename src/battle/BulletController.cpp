#include "battle/BulletController.h"

namespace hl {

// Placeholder until the component lands.
void RegisterBulletComponents() {}

}  // namespace hl
