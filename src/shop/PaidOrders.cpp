#include "shop/PaidOrders.h"

#include <spdlog/spdlog.h>

#include "platform/store/Prefs.h"

namespace hl::payment {

std::string GrantedOrderKey(std::string_view orderNo) {
    return "grantedOrder_" + std::string(orderNo);
}

bool WasGranted(std::string_view orderNo) { return Prefs::HasKey(GrantedOrderKey(orderNo)); }

bool GrantOrder(std::string_view orderNo, const ProductData& product, PackGranter& granter) {
    if (orderNo.empty()) {
        spdlog::warn("Payment grant refused: the order has no number");
        return false;
    }
    if (WasGranted(orderNo)) {
        spdlog::info("Order {} was already granted", orderNo);
        return false;
    }
    // Uncommitted until the granter's own save, which commits the currencies with it; a failed
    // commit keeps both pending together.
    Prefs::SetInt(GrantedOrderKey(orderNo), 1);
    granter.ProcessPurchase(product);
    Prefs::Save();
    return true;
}

}  // namespace hl::payment
