// A purchase whose payment page opens in the player's browser, from the shipped menu's shop,
// against the local payment service: the waiting page, the polling of the order, and the page
// "clicked" by fetching its links as a browser would.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpSystem.h"
#include "platform/web/SystemBrowserWebView.h"
#include "platform/web/WebView.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPanelController.h"
#include "shop/Shop_PaymentManager.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_WaitingPage.h"

namespace hl {
namespace {

class ShopBrowserPaymentTest : public test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Pages "open" in a browser that only records the address.
        WebView::SetFactory([this] {
            return std::make_unique<SystemBrowserWebView>([this](const std::string& url) {
                opened_.push_back(url);
                return BrowserLaunch::Done(browserStarts_, "no browser here");
            });
        });
    }
    void TearDown() override {
        WebView::SetFactory(nullptr);
        ShopFixture::TearDown();
    }
    // The shop against a fresh service; the payment's ends are recorded in `ends_`.
    void OpenShop() {
        ShopFixture::OpenShop({});
        Pay()->onPaymentSuccessd = [this] { ends_.push_back("success"); };
        Pay()->onPaymentCanceld = [this] { ends_.push_back("cancel"); };
        Pay()->onPaymentError = [this] { ends_.push_back("error"); };
    }
    Shop_PaymentManager* Pay() { return Shop_PaymentManager::Instance; }
    Shop_WaitingPage* Waiting() { return Shop_WaitingPage::Instance.Get(); }
    // Touches the pack card `index`, then a method button, and waits until its page is in the
    // browser and the game waits for it.
    void BuyAndWait(int index, const char* method) {
        std::vector<ProductController*> cards;
        for (const auto& child : Child(nullptr, "Products")->children())
            if (auto* card = child->GetComponent<ProductController>()) cards.push_back(card);
        ASSERT_LT(index, static_cast<int>(cards.size()));
        ASSERT_TRUE(Tap(&cards[index]->gameObject()));
        Run(0.6);
        ASSERT_TRUE(Tap(Child(&Shop_PaymentOverlay::Instance->gameObject(), method)));
        ASSERT_TRUE(test::RunFramesUntil(engine_, [&] { return !opened_.empty(); }));
        Run(0.1);
        ASSERT_TRUE(Pay()->HasPage());
        ASSERT_TRUE(Pay()->IsPolling());
        ASSERT_NE(Waiting(), nullptr);
        EXPECT_TRUE(Waiting()->IsShown());
        EXPECT_FALSE(Shop_PaymentOverlay::Instance->IsLoading());
        orderNo_ = Prefs::GetString(Shop_PaymentManager::kOrderNoKey);
        ASSERT_FALSE(orderNo_.empty());
    }
    // What the player does in the browser: follows one of the page's links.
    void Click(const std::string& action) {
        httplib::Client browser("127.0.0.1", service_->Port());
        const auto result = browser.Get("/pay/" + orderNo_ + "/" + action);
        ASSERT_TRUE(result);
        EXPECT_LT(result->status, 400);
    }
    std::vector<std::string> opened_;
    std::vector<std::string> ends_;
    std::string orderNo_;
    bool browserStarts_ = true;
};

TEST_F(ShopBrowserPaymentTest, TheOrderStateReachedInTheBrowserEndsThePaymentOnce) {
    struct Case {
        const char* method;
        const char* click;
        int state;
        const char* end;
        int gems;
    };
    for (const Case& c : std::vector<Case>{
             {"Btn_PayPal", "approve", paysvc::kSucceeded, "success", 40},
             {"Btn_PayPal", "cancel", paysvc::kCancelled, "cancel", 0},
             {"Btn_PayPal", "fail", paysvc::kFailed, "error", 0},
             {"Btn_CashApp", "approve", paysvc::kSucceeded, "success", 40},
         }) {
        SCOPED_TRACE(std::string(c.method) + " " + c.click);
        opened_.clear();
        ends_.clear();
        OpenShop();
        const int gemsBefore = Stats().Gem();
        BuyAndWait(0, c.method);
        EXPECT_EQ(opened_,
                  std::vector<std::string>{Prefs::GetString(Shop_PaymentManager::kPayUrlKey)});
        EXPECT_EQ(Text(&Waiting()->gameObject(), "WaitAddress"), opened_[0]);
        Click(c.click);
        Settle();
        EXPECT_EQ(service_->FindOrder(orderNo_)->state, c.state);
        EXPECT_EQ(ends_, std::vector<std::string>{c.end});
        EXPECT_EQ(Stats().Gem() - gemsBefore, c.gems);
        EXPECT_FALSE(Waiting()->IsShown());
        EXPECT_FALSE(Pay()->IsPolling());
        EXPECT_FALSE(Shop_PaymentOverlay::Instance->isShow);

        // The order asked about again (a close, a later query) grants nothing more, and no
        // poll follows the closed page.
        const int requests = service_->RequestCount();
        Pay()->CheckOrderStatus(orderNo_);
        Settle();
        Run(2 * PaymentPagePoller::kInterval);
        EXPECT_EQ(service_->RequestCount(), requests + 1);
        EXPECT_EQ(Stats().Gem() - gemsBefore, c.gems);
        service_->Stop();
    }
}

TEST_F(ShopBrowserPaymentTest, CancelClosesThePageAndAsksTheOrderNothingAfter) {
    OpenShop();
    BuyAndWait(0, "Btn_CashApp");
    // Paid in the browser, but the player presses Cancel before any poll: the close's query
    // grants the confirmed Cash App order, and polling ends with the page.
    Click("approve");
    ASSERT_TRUE(Tap(Child(&Waiting()->gameObject(), "Btn_CancelWait")));
    EXPECT_FALSE(Pay()->HasPage());
    EXPECT_FALSE(Pay()->IsPolling());
    EXPECT_FALSE(Waiting()->IsShown());
    Settle();
    EXPECT_EQ(ends_, std::vector<std::string>{"cancel"});
    EXPECT_EQ(Stats().Gem(), 40);
    const int requests = service_->RequestCount();
    Run(3 * PaymentPagePoller::kInterval);
    EXPECT_EQ(service_->RequestCount(), requests);
    EXPECT_EQ(Stats().Gem(), 40);
}

TEST_F(ShopBrowserPaymentTest, WithoutABrowserTheAddressStaysOnTheWaitingPageToOpenByHand) {
    browserStarts_ = false;
    OpenShop();
    BuyAndWait(0, "Btn_PayPal");
    EXPECT_TRUE(ends_.empty()) << "a browser that did not start ended the payment";
    EXPECT_NE(Text(&Waiting()->gameObject(), "WaitHint").find("Open this address"),
              std::string::npos);
    EXPECT_EQ(Text(&Waiting()->gameObject(), "WaitAddress"), opened_[0]);
    Click("approve");
    Settle();
    EXPECT_EQ(ends_, std::vector<std::string>{"success"});
    EXPECT_EQ(Stats().Gem(), 40);
}

TEST(WaitingPageHost, IsTheAddressHostWithItsPortAndNothingElse) {
    for (const auto& [url, host] : std::vector<std::pair<std::string, std::string>>{
             {"http://127.0.0.1:8089/pay/PS1-1", "127.0.0.1:8089"},
             {"https://www.paypal.com/checkoutnow?token=EC-1", "www.paypal.com"},
             {"https://pay.example.com", "pay.example.com"},
             {"https://pay.example.com#top", "pay.example.com"},
             {"https://user:secret@pay.example.com/x", "pay.example.com"},
             {"pay.example.com/x", ""},
         }) {
        EXPECT_EQ(Shop_WaitingPage::HostOf(url), host) << url;
    }
}

}  // namespace
}  // namespace hl
