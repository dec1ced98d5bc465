#pragma once

#include <string>
#include <string_view>

#include "data/ProductData.h"
#include "shop/PaymentHooks.h"

namespace hl::payment {

// Store key marking an order whose pack was granted.
std::string GrantedOrderKey(std::string_view orderNo);
bool WasGranted(std::string_view orderNo);

// Grants the pack for an order the service confirmed, at most once per order number across
// restarts: the mark is written first and committed together with the currencies the granter
// saves. False (logged) when the order was granted before or has no number.
bool GrantOrder(std::string_view orderNo, const ProductData& product, PackGranter& granter);

}  // namespace hl::payment
