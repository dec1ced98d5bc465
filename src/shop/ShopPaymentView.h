#pragma once
#include <memory>
#include <string>

#include "shop/PaymentHooks.h"

namespace hl {

class Shop_PaymentManager;
class WebView;

// The payment client's view over the shop's screens: notices through Shop_Reporter, the
// overlay and loading indicator through Shop_PaymentOverlay, and the payment page in a web view
// whose events go back to the manager. A page open outside the game shows the waiting page
// (Shop_WaitingPage) over the shop until it closes.
class ShopPaymentView : public PaymentView {
  public:
    explicit ShopPaymentView(Shop_PaymentManager& manager);
    ~ShopPaymentView() override;

    void SetReporter(const std::string& text, int type) override;
    void LoadingPayment() override;
    void LoadingClose() override;
    void ShowOverlay(const ProductData& product) override;
    void HideOverlay() override;
    void OpenPage(const std::string& url) override;
    void ClosePage() override;
    bool RequestPageClose() override;
    void HideBlackPanel() override;
    bool PageShowsInWindow() const override;

    WebView* Page() const { return page_.get(); }

  private:
    Shop_PaymentManager& manager_;
    std::unique_ptr<WebView> page_;
    // A page closed from inside one of its own handlers lives until the next page or the end,
    // so the handler never runs on a destroyed view.
    std::unique_ptr<WebView> closed_;
};

// Grants through the store purchase manager of the scene.
class IAPPackGranter : public PackGranter {
  public:
    void ProcessPurchase(const ProductData& product) override;
};

}  // namespace hl
