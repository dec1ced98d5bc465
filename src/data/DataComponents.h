#pragma once

namespace hl {
// Registers the data controllers (units, enemies, levels, quests) with the component registry.
void RegisterDataComponents();
}  // namespace hl
