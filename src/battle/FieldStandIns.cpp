// Temporary: a weak stand-in for the placement bar's builder, which the placement cards define,
// so the battle links and runs before they land (the bar stays empty). Their real definition is
// strong and replaces this one; delete this file once it is in.
#include "battle/GameplayController.h"

namespace hl {

[[gnu::weak]] void GameplayController::SetUnitSelect() {}

}  // namespace hl
