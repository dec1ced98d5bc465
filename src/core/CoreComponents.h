#pragma once

namespace hl {
// Registers the core component types (Master, DontDestroyOnLoad, TouchController) with the
// component registry (idempotent).
void RegisterCoreComponents();
}  // namespace hl
