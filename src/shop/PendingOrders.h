#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl::payment {

// Orders the service accepted from this device whose payment has not ended yet, kept in the
// store with the pack bought, so a payment finished after the game lost sight of it (the page
// closed, the shop left, the game quit) is still granted once the service confirms it.
struct PendingOrder {
    std::string orderNo;
    std::string productId;
    int64_t since = 0;  // UTC seconds when the order was accepted
};

inline constexpr const char* kPendingOrdersKey = "pendingOrders";
// Older pending orders are dropped unasked: a payment service keeps unpaid orders open for
// hours, not weeks.
inline constexpr int64_t kPendingOrderLifetime = 7 * 24 * 3600;
inline constexpr size_t kMaxPendingOrders = 20;

// The pending orders still within their lifetime at `now`, oldest first. A damaged entry is
// skipped.
std::vector<PendingOrder> LoadPendingOrders(int64_t now);
// These change the store without saving it; the caller's save commits them.
void RememberPendingOrder(std::string_view orderNo, std::string_view productId, int64_t now);
void ForgetPendingOrder(std::string_view orderNo);

}  // namespace hl::payment
