#pragma once

namespace hl {
// Registers the shop's screens, notices, contact button and store purchases with the component
// registry.
void RegisterShopComponents();
}  // namespace hl
