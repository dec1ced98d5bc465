#pragma once

#include <string>

#include "paysvc/PaymentService.h"

namespace hl::paysvc {

// The payment page of an order: its amount and buttons that approve, cancel or fail it.
std::string PaymentPage(const Order& order);
// The page an outcome address shows.
std::string OutcomePage(const std::string& title, const std::string& orderNo);

// Where a page action leads, by the order's channel: PayPal returns to "paypal/return", the
// other channels to their own neutral pages; cancels and failures to "…/cancel" and "…/error".
std::string ApprovedAddress(const Order& order);
std::string CancelledAddress(const Order& order);
std::string FailedAddress(const Order& order);

}  // namespace hl::paysvc
