#include "shop/PaymentPagePoller.h"

#include <spdlog/spdlog.h>

namespace hl {

PaymentPagePoller::PaymentPagePoller(payment::PaymentTransport transport, std::string queryUrl,
                                     SignQuery sign, Finished finished)
    : transport_(std::move(transport)),
      queryUrl_(std::move(queryUrl)),
      sign_(std::move(sign)),
      finished_(std::move(finished)) {}

void PaymentPagePoller::Start(const std::string& orderNo) {
    ++session_;
    orderNo_ = orderNo;
    running_ = true;
    sinceLastPoll_ = 0;
}

void PaymentPagePoller::Stop() {
    ++session_;
    running_ = false;
}

void PaymentPagePoller::Tick(float seconds) {
    if (!running_) return;
    sinceLastPoll_ += seconds;
    // A query still out (even one of an earlier order) holds the next one back.
    if (sinceLastPoll_ < kInterval || inFlight_) return;
    Poll();
}

void PaymentPagePoller::Poll() {
    sinceLastPoll_ = 0;
    inFlight_ = true;
    const uint64_t session = session_;
    transport_.NetWork_Get(
        queryUrl_, sign_(orderNo_),
        [this, session](const std::string& text) { OnAnswer(session, text); }, "", false);
}

void PaymentPagePoller::OnAnswer(uint64_t session, const std::string& text) {
    inFlight_ = false;
    if (session != session_ || !running_) return;
    const auto result = payment::ParseRequestResult(text);
    if (!result || result->status != 1) return;
    // An answer about another order is not this order's state.
    const std::string answeredOrder = result->DataText("order_no");
    if (!answeredOrder.empty() && answeredOrder != orderNo_) return;
    const auto state = payment::OrderState(*result);
    if (!state || !IsFinal(*state)) return;
    spdlog::info("Order {} reached state {} while its page was open in the browser", orderNo_,
                 *state);
    running_ = false;
    const std::string orderNo = orderNo_;
    if (const Finished finished = finished_) finished(orderNo, *state);
}

}  // namespace hl
