/*
 * Builds the HTML and the redirect addresses of the payment pages as plain strings, with no state
 * of its own. PaymentPage links to actions under "/pay/", and the address functions give the
 * landing page once an action has been applied. The handlers in PaymentService.cpp call them and
 * serve those paths, so a path changed here must change in Routes too.
 */
#include "paysvc/Pages.h"

#include <cstdio>

namespace hl::paysvc {

namespace {

// Order numbers are letters, digits and hyphens, so they need no escaping in HTML or addresses.
std::string Document(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body style=\"font-family:sans-serif;text-align:center\">\n<h1>" +
           title + "</h1>\n" + body + "</body></html>\n";
}

// Any group other than the two named ones gets the card title, which fits card orders because only
// the verification card is answered with a page url.
const char* ChannelName(const std::string& sourceGroup) {
    if (sourceGroup == "paypal") return "PayPal";
    if (sourceGroup == "citcon_cashapp") return "Cash App";
    return "Card verification";
}

}  // namespace

std::string PaymentPage(const Order& order) {
    char amount[32];
    // Two decimals, so 4.5 shows as "4.50"; snprintf cuts an overlong number to the buffer instead
    // of writing past it.
    std::snprintf(amount, sizeof amount, "%.2f", order.amount);
    const std::string base = "/pay/" + order.orderNo;
    return Document(ChannelName(order.sourceGroup),
                    "<p>Order " + order.orderNo + ": $" + amount + " USD</p>\n" +
                        "<p><a id=\"approve\" href=\"" + base + "/approve\">Pay</a></p>\n" +
                        "<p><a id=\"cancel\" href=\"" + base + "/cancel\">Cancel</a></p>\n" +
                        "<p><a id=\"fail\" href=\"" + base + "/fail\">Fail</a></p>\n");
}

std::string OutcomePage(const std::string& title, const std::string& orderNo) {
    return Document(title, "<p>Order " + orderNo + "</p>\n<p>You can close this page.</p>\n");
}

std::string ApprovedAddress(const Order& order) {
    if (order.sourceGroup == "paypal") return "/paypal/return?order_no=" + order.orderNo;
    if (order.sourceGroup == "citcon_cashapp") return "/cashapp/complete?order_no=" + order.orderNo;
    return "/card/verified?order_no=" + order.orderNo;
}

std::string CancelledAddress(const Order& order) {
    return (order.sourceGroup == "paypal" ? "/paypal/cancel?order_no="
                                          : "/payment/cancel?order_no=") +
           order.orderNo;
}

std::string FailedAddress(const Order& order) {
    return (order.sourceGroup == "paypal" ? "/paypal/error?order_no="
                                          : "/payment/error?order_no=") +
           order.orderNo;
}

}  // namespace hl::paysvc
