#pragma once

namespace hl {
// Registers every game component type with the component registry (idempotent).
void RegisterGameComponents();
}  // namespace hl
