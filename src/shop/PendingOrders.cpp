#include "shop/PendingOrders.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "platform/store/Prefs.h"

namespace hl::payment {

namespace {

std::vector<PendingOrder> ReadAll() {
    std::vector<PendingOrder> orders;
    const std::string text = Prefs::GetString(kPendingOrdersKey);
    if (text.empty()) return orders;
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        spdlog::warn("Pending payment orders unreadable; dropped");
        return orders;
    }
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const auto no = entry.find("order_no");
        const auto product = entry.find("product");
        const auto since = entry.find("since");
        if (no == entry.end() || !no->is_string() || product == entry.end() ||
            !product->is_string() || since == entry.end() || !since->is_number_integer())
            continue;
        orders.push_back(
            {no->get<std::string>(), product->get<std::string>(), since->get<int64_t>()});
    }
    return orders;
}

void WriteAll(const std::vector<PendingOrder>& orders) {
    if (orders.empty()) {
        Prefs::DeleteKey(kPendingOrdersKey);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : orders)
        list.push_back({{"order_no", o.orderNo}, {"product", o.productId}, {"since", o.since}});
    Prefs::SetString(kPendingOrdersKey, list.dump());
}

}  // namespace

std::vector<PendingOrder> LoadPendingOrders(int64_t now) {
    std::vector<PendingOrder> orders = ReadAll();
    std::erase_if(orders, [now](const PendingOrder& o) {
        return o.orderNo.empty() || now - o.since > kPendingOrderLifetime;
    });
    return orders;
}

void RememberPendingOrder(std::string_view orderNo, std::string_view productId, int64_t now) {
    if (orderNo.empty()) return;
    std::vector<PendingOrder> orders = LoadPendingOrders(now);
    std::erase_if(orders, [&](const PendingOrder& o) { return o.orderNo == orderNo; });
    orders.push_back({std::string(orderNo), std::string(productId), now});
    if (orders.size() > kMaxPendingOrders)
        orders.erase(orders.begin(), orders.end() - kMaxPendingOrders);
    WriteAll(orders);
}

void ForgetPendingOrder(std::string_view orderNo) {
    std::vector<PendingOrder> orders = ReadAll();
    const size_t before = orders.size();
    std::erase_if(orders, [&](const PendingOrder& o) { return o.orderNo == orderNo; });
    if (orders.size() != before) WriteAll(orders);
}

}  // namespace hl::payment
