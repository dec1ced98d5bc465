/*
 * Supplies the desktop's default purchasing service, which answers each request with a failure
 * through the given listener before the call returns and keeps no state.
 */
#include "platform/purchasing/Purchasing.h"

namespace hl {

std::unique_ptr<PurchasingService> PurchasingService::CreateDefault() {
    return std::make_unique<UnavailablePurchasing>();
}

void UnavailablePurchasing::Initialize(const std::vector<std::string>&, Listener& listener) {
    listener.OnInitializeFailed(kReason, kMessage);
}

void UnavailablePurchasing::Purchase(const std::string& productId, Listener& listener) {
    listener.OnPurchaseFailed(productId, kReason, kMessage);
}

}  // namespace hl
