#pragma once

namespace hl {

// Registers every component of the battle with the component registry.
void RegisterBattleComponents();

}  // namespace hl
