#pragma once

namespace hl {
// Registers the data controllers (levels, quests) with the component registry.
void RegisterDataComponents();
}  // namespace hl
