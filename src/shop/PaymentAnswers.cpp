// Shop_PaymentManager: the service's answers, the payment page's events and the grant.
#include <spdlog/spdlog.h>

#include "platform/store/Prefs.h"
#include "shop/PaidOrders.h"
#include "shop/PendingOrders.h"
#include "shop/Shop_PaymentManager.h"

namespace hl {

namespace {

// Shown when an answer is not the service's (a failed request, garbage, a failed decryption).
constexpr const char* kNoAnswer = "Network Error";

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Common end of an order that never got going: the player sees the message, and clearing isPaying
// marks the attempt as over.
void Shop_PaymentManager::EndRefused(const std::string& message) {
    View().SetReporter(message, 0);
    isPaying = false;
    View().LoadingClose();
    ClosePayment();
}

// Handles the answer to a new order in one of three ways: refuse it, open its payment page, or
// settle it without a page. The product is tied to the service's order number here, because later
// answers name only the order.
void Shop_PaymentManager::OnOrderAnswer(int type, const std::string& appOrderId,
                                        const ProductData& product, const std::string& text) {
    spdlog::info(" Response: {}", text);
    const auto result = payment::ParseRequestResult(text);
    const std::string url = result ? result->DataText("url") : std::string();
    // Only a card order can do without a page. A card answer with a url opens it like the others;
    // any other type without a url is refused below.
    const bool wantsPage = type != payment::kCard || !url.empty();
    if (!result) {
        EndRefused(kNoAnswer);
    } else if (result->status != 1) {
        EndRefused(result->ErrorMessage());
    } else if (wantsPage) {
        const std::string orderNo = result->DataText("order_no");
        if (url.empty() || orderNo.empty()) {
            // An accepted order without its page cannot go on.
            EndRefused(kNoAnswer);
        } else {
            // The PayPal return address is not parsed for an order number; CheckPayPalCallback
            // reads it back from this key.
            Prefs::SetString(kOrderNoKey, orderNo);
            Prefs::SetString(kPayUrlKey, url);
            orderProducts_[orderNo] = product;
            // Remembered and saved before the page opens, so the order is still known if the game
            // ends while the player is paying.
            payment::RememberPendingOrder(orderNo, product.ProductID,
                                          payment::GetCurrentUTCTimestamp());
            Prefs::Save();
            StartPaymentPage(url);
            View().LoadingClose();
        }
    } else {
        const std::string orderNo = result->DataText("order_no");
        if (!orderNo.empty()) orderProducts_[orderNo] = product;
        // A completed step is the service's own confirmation, so the pack is granted at once
        // without a query.
        if (result->DataText("step") == "complete") {
            if (onPaymentSuccessd) onPaymentSuccessd();
            View().SetReporter("Payment Succeed", 1);
            // GrantOrder refuses an empty number, so the app's own order id stands in when the
            // answer carries none.
            Grant(orderNo.empty() ? appOrderId : orderNo, product);
            ClosePayment();
        } else {
            if (onPaymentError) onPaymentError();
            View().LoadingClose();
            payment::RememberPendingOrder(orderNo, product.ProductID,
                                          payment::GetCurrentUTCTimestamp());
            Prefs::Save();
            // The step is still open, so the query's answer decides about the pack; the pending
            // order is already saved by then.
            CheckOrderStatus(orderNo);
        }
        isPaying = false;
    }
    View().HideBlackPanel();
}

// Applies the service's view of an order. States 0 and 1 leave it pending, 3 grants the pack, and
// 2, 4, 5 and 9 drop the order without a grant. An unreadable or refused answer settles nothing,
// so the order can be asked about again.
void Shop_PaymentManager::OnQueryAnswer(const std::string& orderNo, const std::string& text) {
    spdlog::info(" CheckOrderStatus Response: {}", text);
    const auto result = payment::ParseRequestResult(text);
    if (!result) {
        View().SetReporter(kNoAnswer, 0);
        View().LoadingClose();
        return;
    }
    if (result->status != 1) {
        View().SetReporter(result->ErrorMessage(), 0);
        DestroyWebView();
        View().LoadingClose();
        return;
    }
    const auto state = payment::OrderState(*result);
    // An answer without a state changes nothing and shows no notice.
    if (!state) return;
    switch (*state) {
        case 0:
            spdlog::info("订单刚刚创建");
            View().SetReporter("Order Created", 2);
            break;
        case 1:
            spdlog::info("订单正在处理");
            View().SetReporter("Order Processing", 2);
            break;
        case 2:
            spdlog::info("订单处理失败");
            View().SetReporter("Order Failed", 2);
            SettleUnpaid(orderNo);
            break;
        case 3: {
            // Confirmed paid: an order accepted from this client (in this run, or pending from an
            // earlier one) grants its own pack, whatever its channel; a Cash App order from
            // elsewhere the pack on the overlay. Any other order is only reported.
            if (const auto bound = orderProducts_.find(orderNo); bound != orderProducts_.end())
                Grant(orderNo, bound->second);
            else if (result->DataText("source_group") == "citcon_cashapp")
                Grant(orderNo, currentProductData);
            View().SetReporter("Order Succeed", 2);
            spdlog::info("订单处理成功");
            break;
        }
        case 4:
            spdlog::info("订单退款处理中");
            SettleUnpaid(orderNo);
            break;
        case 5:
            spdlog::info("订单退款成功");
            SettleUnpaid(orderNo);
            break;
        case 9:
            spdlog::info("订单取消");
            SettleUnpaid(orderNo);
            break;
        default:
            break;
    }
}

// Can be reached more than once for the same order, since its entry in orderProducts_ stays after
// a grant; the granted mark checked by GrantOrder stops a second pack.
void Shop_PaymentManager::Grant(const std::string& orderNo,
                                const std::optional<ProductData>& product) {
    if (!product) {
        spdlog::warn("Order {} paid, but no pack is known for it", orderNo);
        return;
    }
    // Both early returns come before the pending mark is removed, so the order stays pending and
    // can still be granted later.
    if (!granter) {
        spdlog::error("Order {} paid, but nothing grants packs", orderNo);
        return;
    }
    // The pending mark goes in the same commit as the grant and its currencies.
    payment::ForgetPendingOrder(orderNo);
    // GrantOrder saves the store itself when it grants. When it returns false, for example because
    // the order was granted before, it has saved nothing, and the removed pending mark still needs
    // this commit.
    if (!payment::GrantOrder(orderNo, *product, *granter)) Prefs::Save();
}

// Drops both records of the order, the one in memory and the stored one. After this a paid state
// for the same number no longer finds a bound pack.
void Shop_PaymentManager::SettleUnpaid(const std::string& orderNo) {
    orderProducts_.erase(orderNo);
    payment::ForgetPendingOrder(orderNo);
    Prefs::Save();
}

void Shop_PaymentManager::OnPageStarted(const std::string& url) {
    spdlog::info("Page Started: {}", url);
    // The address is checked on start and again on finish, so a return address is noticed even if
    // only one of the two events reports it.
    CheckPayPalCallback(url);
}

void Shop_PaymentManager::OnPageFinished(int statusCode, const std::string& url) {
    spdlog::info("Page Finished: {}, Status Code: {}", url, statusCode);
    CheckPayPalCallback(url);
}

// Closing the page does not tell whether the player had already paid, so the status is asked for
// even though the cancel hook has run.
bool Shop_PaymentManager::OnShouldClose() {
    spdlog::info("Page Closed by user");
    if (onPaymentCanceld) onPaymentCanceld();
    CheckOrderStatus("");
    DestroyWebView();
    return true;
}

void Shop_PaymentManager::OnLoadingErrorReceived(int errorCode, const std::string& errorMessage) {
    spdlog::error("Error: {}, Message: {}", errorCode, errorMessage);
    if (onPaymentError) onPaymentError();
    // A page that fails to load may do so after the payment went through, so the status is queried
    // here as well.
    CheckOrderStatus("");
    DestroyWebView();
}

// Matches parts of the address, and the first group that fits wins: one containing
// "paypal/success" ends as paid even if "payment/cancel" also occurs in it. Addresses reported
// while no page is open are ignored.
void Shop_PaymentManager::CheckPayPalCallback(const std::string& url) {
    if (url.empty() || !pageOpen_) return;
    if (Contains(url, "paypal/return") || Contains(url, "paypal/success"))
        EndPaid(Prefs::GetString(kOrderNoKey));
    else if (Contains(url, "paypal/cancel") || Contains(url, "payment/cancel"))
        EndCanceled();
    else if (Contains(url, "paypal/error") || Contains(url, "payment/error"))
        EndFailed();
}

// The poll brings its own order number, so the stored one is not needed. States other than these
// three leave the page as it is.
void Shop_PaymentManager::OnPagePolled(const std::string& orderNo, int state) {
    if (!pageOpen_) return;
    if (state == PaymentPagePoller::kPaid)
        EndPaid(orderNo);
    else if (state == PaymentPagePoller::kCanceled)
        EndCanceled();
    else if (state == PaymentPagePoller::kFailed)
        EndFailed();
}

// Does not test pageOpen_ itself; both callers do so first, which keeps late events from ending a
// payment twice.
void Shop_PaymentManager::EndPaid(const std::string& orderNo) {
    View().SetReporter("Payment Succeed", 1);
    if (onPaymentSuccessd) onPaymentSuccessd();
    // Neither the address nor a poll grants: the pack comes when the service confirms the order
    // in the query's answer.
    CheckOrderStatus(orderNo);
    ClosePayment();
}

// Does not call SettleUnpaid: a cancel seen on the page is not the service's word, and only a
// query's answer drops the order.
void Shop_PaymentManager::EndCanceled() {
    if (onPaymentCanceld) onPaymentCanceld();
    View().SetReporter("Payment Canceled", 0);
    ClosePayment();
    DestroyWebView();
}

// As with a cancel, the order itself is not settled here.
void Shop_PaymentManager::EndFailed() {
    if (onPaymentError) onPaymentError();
    View().SetReporter("Payment Failed", 0);
    ClosePayment();
    DestroyWebView();
}

}  // namespace hl
