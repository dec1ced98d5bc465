#pragma once

namespace hl {
// Registers every engine component type with the component registry (idempotent).
void RegisterPlatformComponents();
}  // namespace hl
