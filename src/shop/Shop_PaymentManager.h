#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/ProductData.h"
#include "platform/scene/GameObject.h"
#include "shop/PaymentHooks.h"
#include "shop/PaymentPagePoller.h"
#include "shop/PaymentProtocol.h"
#include "shop/PaymentSettings.h"
#include "shop/PaymentTransport.h"

namespace hl {

// The web payment client of the menu scene: creates card, PayPal and Cash App orders with the
// payment service, queries order states, watches the payment page's addresses and grants a pack
// once per order the service confirmed. The overlay, notices and web view are reached through
// `view`, the grant through `granter`; both are plugged in by the scene.
class Shop_PaymentManager : public Component {
  public:
    // The card form's fields by name ("FirstName", "CardNumber", ...); held in memory only.
    using InputData = std::map<std::string, std::string>;

    static Shop_PaymentManager* Instance;

    // Store keys of the payment under way.
    static constexpr const char* kOrderNoKey = "order_no";
    static constexpr const char* kPayUrlKey = "currentPay_url";
    static constexpr const char* kSignatureKey = "Current_signature";
    // The notice when the service's address is missing or unsafe to send an order to.
    static constexpr const char* kServiceUnavailable = "Payment service unavailable";

    PaymentSettings settings;  // read when created
    PaymentView* view = nullptr;
    PackGranter* granter = nullptr;

    std::optional<ProductData> currentProductData;
    bool isPaying = false;
    bool isShow = false;
    int64_t timestamp = 0;
    std::function<void()> onPaymentSuccessd, onPaymentCanceld, onPaymentError;

    // The device identifier, read once.
    static const std::string& UDID();

    void Awake() override;
    void Start() override;
    // The shop shown again: orders left pending meanwhile are asked about.
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Orders: type 1 card (with the form's data), 3 PayPal, 6 Cash App. Ignored while a payment
    // is under way.
    void initPayment(int type, const InputData* InputData = nullptr);
    void OpenPaypalPage() { initPayment(payment::kPayPal); }
    // Queries an order's state; an empty number queries the stored order. Closes the page.
    void CheckOrderStatus(const std::string& orderId);

    // Overlay and page.
    void OpenPayment(const ProductData& Data);
    void ClosePayment();
    void StartPaymentPage(const std::string& url);
    void DestroyWebView();
    bool HasPage() const { return pageOpen_; }
    // True while a page open outside the game has its order polled.
    bool IsPolling() const { return poller_ && poller_->Running(); }
    const PaymentPagePoller* Poller() const { return poller_ ? &*poller_ : nullptr; }

    // Web view events, wired by the page's owner.
    void OnPageStarted(const std::string& url);
    void OnPageFinished(int statusCode, const std::string& url);
    // The player closes the page; the view may close.
    bool OnShouldClose();
    void OnLoadingErrorReceived(int errorCode, const std::string& errorMessage);
    // Back over the shop: closes the payment page, else the overlay; true when it took the press.
    bool OnBack();
    void CheckPayPalCallback(const std::string& url);

  private:
    payment::PaymentTransport& Transport();
    std::string ApiUrl(int type) const;
    payment::Params OrderParams(int type, const ProductData& product, const InputData* input,
                                const std::string& appOrderId) const;
    void OnOrderAnswer(int type, const std::string& appOrderId, const ProductData& product,
                       const std::string& text);
    void OnQueryAnswer(const std::string& orderNo, const std::string& text);
    payment::Params QueryParams(const std::string& orderNo) const;
    // A polled order of a page outside the game reached a final state.
    void OnPagePolled(const std::string& orderNo, int state);
    // The three ends of a page, from its addresses or from polling.
    void EndPaid(const std::string& orderNo);
    void EndCanceled();
    void EndFailed();
    void EndRefused(const std::string& message);
    void Grant(const std::string& orderNo, const std::optional<ProductData>& product);
    // An order that ended unpaid (failed, cancelled, refunded) is no longer waited for.
    void SettleUnpaid(const std::string& orderNo);
    // Asks once, quietly, about the orders an earlier visit left pending; a paid one is granted.
    void ResumePendingOrders();
    void OnResumedAnswer(const std::string& orderNo, const std::string& text);
    PaymentView& View();

    void InstallScreens();
    void RemoveScreens();

    std::optional<payment::PaymentTransport> transport_;
    std::optional<payment::PaymentTransport> quietTransport_;
    std::set<std::string> resumeAsked_;  // pending orders whose question is under way
    bool started_ = false;
    // Made once: its answers come back to it for as long as the manager lives.
    std::optional<PaymentPagePoller> poller_;
    // The shop's screens and store grant, used unless something else was plugged in.
    std::unique_ptr<PaymentView> ownView_;
    std::unique_ptr<PackGranter> ownGranter_;
    bool pageOpen_ = false;
    // Packs of the orders the service accepted from this client in this run. A query that
    // reports one of them paid grants its pack, even when the overlay has moved on to another
    // pack or the player closed the page before its return address loaded.
    std::map<std::string, ProductData> orderProducts_;
};

}  // namespace hl
