// Temporary: a weak stand-in for the battle screen's lost-units flash, which the units call, so
// the branch links before the battle screen lands (the lane and battle members are stood in for
// in LaneBattleStandIns.cpp). The real definition replaces it; this file goes when it is in.
#include "screens/UIControllerGameplay.h"

namespace hl {

[[gnu::weak]] void UIControllerGameplay::HightlightUnitDeadLabel() {}

}  // namespace hl
