#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shop/PaymentProtocol.h"
#include "shop/PaymentTransport.h"

namespace hl {

// Asks the payment service how an order stands, every few seconds, while its page is open
// outside the game (the player's browser), where the page's addresses cannot be watched. One
// query is in flight at most; an answer that failed or makes no sense is ignored and the next
// poll asks again. Once the order reaches a final state the poller stops and reports it once.
class PaymentPagePoller {
  public:
    static constexpr float kInterval = 3.0f;  // seconds between polls
    // Order states that end a payment.
    static constexpr int kFailed = 2;
    static constexpr int kPaid = 3;
    static constexpr int kCanceled = 9;

    // The signed query parameters for an order number.
    using SignQuery = std::function<payment::Params(const std::string& orderNo)>;
    using Finished = std::function<void(const std::string& orderNo, int state)>;

    PaymentPagePoller(payment::PaymentTransport transport, std::string queryUrl, SignQuery sign,
                      Finished finished);

    // Starts polling an order; the first query goes one interval later.
    void Start(const std::string& orderNo);
    // No further polls; an answer still in flight is dropped.
    void Stop();
    // Advances the poll clock (real seconds of the frame).
    void Tick(float seconds);

    bool Running() const { return running_; }
    bool InFlight() const { return inFlight_; }
    const std::string& OrderNo() const { return orderNo_; }

    static bool IsFinal(int state) {
        return state == kPaid || state == kFailed || state == kCanceled;
    }

  private:
    void Poll();
    void OnAnswer(uint64_t session, const std::string& text);

    payment::PaymentTransport transport_;
    std::string queryUrl_;
    SignQuery sign_;
    Finished finished_;
    std::string orderNo_;
    bool running_ = false;
    bool inFlight_ = false;
    float sinceLastPoll_ = 0;
    uint64_t session_ = 0;  // answers of an earlier Start are dropped
};

}  // namespace hl
