#pragma once

namespace hl {
// Registers the screen controllers, the transition and the title-screen dialogs with the component
// registry (idempotent).
void RegisterScreenComponents();
}  // namespace hl
