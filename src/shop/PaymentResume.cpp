// Shop_PaymentManager: orders an earlier visit of the shop left without an outcome.
#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "data/ProductDataController.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/Uri.h"
#include "platform/store/Prefs.h"
#include "shop/PaidOrders.h"
#include "shop/PendingOrders.h"
#include "shop/Shop_PaymentManager.h"

namespace hl {

void Shop_PaymentManager::ResumePendingOrders() {
    // The payment under way has its own page, poller and queries.
    if (isPaying || pageOpen_) return;
    const std::vector<payment::PendingOrder> pending =
        payment::LoadPendingOrders(payment::GetCurrentUTCTimestamp());
    if (pending.empty()) {
        // Entries past their lifetime (or unreadable) go without a word.
        if (Prefs::HasKey(payment::kPendingOrdersKey)) {
            Prefs::DeleteKey(payment::kPendingOrdersKey);
            Prefs::Save();
        }
        return;
    }
    if (!net::IsPrivateTransport(settings.PayUrl)) return;
    const ProductDataController* catalogue = Master::ProductData.Get();
    if (!catalogue) return;  // asked again once the shop has its catalogue
    if (!quietTransport_)
        quietTransport_.emplace(net::HttpSystem::Client(), this, settings.decyperKey, true);
    for (const auto& order : pending) {
        const ProductData* product = catalogue->GetProductDataByID(order.productId);
        if (payment::WasGranted(order.orderNo) || !product) {
            if (!product) spdlog::warn("Pending order {}: unknown pack; dropped", order.orderNo);
            payment::ForgetPendingOrder(order.orderNo);
            Prefs::Save();
            continue;
        }
        if (resumeAsked_.count(order.orderNo)) continue;
        resumeAsked_.insert(order.orderNo);
        orderProducts_[order.orderNo] = *product;
        const std::string orderNo = order.orderNo;
        quietTransport_->NetWork_Get(
            ApiUrl(payment::kQuery), QueryParams(orderNo),
            [this, orderNo](const std::string& text) { OnResumedAnswer(orderNo, text); }, "",
            false);
    }
}

void Shop_PaymentManager::OnResumedAnswer(const std::string& orderNo, const std::string& text) {
    resumeAsked_.erase(orderNo);
    const auto result = payment::ParseRequestResult(text);
    // No answer, or no verdict yet: the order stays pending for the next visit.
    if (!result || result->status != 1) return;
    const auto state = payment::OrderState(*result);
    if (!state) return;
    if (*state == 3) {
        spdlog::info("Order {} was paid after its page closed", orderNo);
        const auto bound = orderProducts_.find(orderNo);
        if (bound != orderProducts_.end()) Grant(orderNo, bound->second);
        View().SetReporter("Order Succeed", 2);
    } else if (*state == 2 || *state == 4 || *state == 5 || *state == 9) {
        SettleUnpaid(orderNo);
    }
}

}  // namespace hl
