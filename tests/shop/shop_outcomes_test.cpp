// How a web payment from the shop ends, through the touch path against the local payment
// service: the page's outcome addresses, a page the player closes, an order asked about
// directly, and every way the service can fail. Each ends with its notice, the right currencies
// and nothing left under way.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "core/Master.h"
#include "paysvc/PaymentService.h"
#include "platform/store/Prefs.h"
#include "platform/web/HeadlessWebView.h"
#include "screens/UIControllerMenu.h"
#include "shop/PaymentProtocol.h"
#include "shop/PendingOrders.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPaymentView.h"

namespace hl {
namespace {

using paysvc::Fault;
using paysvc::PageOutcome;

constexpr int kPackGems = 40;

class ShopOutcomesTest : public test::ShopFixture {
  protected:
    Shop_PaymentManager& Payment() { return *Shop_PaymentManager::Instance; }
    HeadlessWebView* Page() {
        auto* view = dynamic_cast<ShopPaymentView*>(Payment().view);
        return view ? dynamic_cast<HeadlessWebView*>(view->Page()) : nullptr;
    }
    // Runs frames until the payment page has finished loading, or the payment has ended.
    void AwaitPage() {
        EXPECT_TRUE(test::RunFramesUntil(engine_, [&] {
            if (Payment().HasPage()) return Page() && !Page()->IsLoading();
            return !Payment().isPaying;
        })) << "the page did not load";
    }
    // A link of an order's page followed outside the game's page, as when the player pays and the
    // page is closed before the outcome address loads.
    void FollowOutside(const std::string& orderNo, const std::string& action) {
        httplib::Client client("127.0.0.1", service_->Port());
        const auto result = client.Get("/pay/" + orderNo + "/" + action);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 302);
    }
    void ClearNotice() {
        Child(&Shop_Reporter::Instance->gameObject(), "Label")->GetComponent<Label>()->text = "";
    }
    int Currencies() { return Stats().Gem() * 1000 + Stats().Star(); }
    // Nothing is left under way: no request, no page, no loading indicator, no payment.
    void ExpectNothingUnderWay() {
        EXPECT_EQ(net::HttpSystem::Client().PendingCount(), 0u);
        EXPECT_FALSE(Payment().HasPage());
        EXPECT_EQ(Page(), nullptr);
        EXPECT_FALSE(Payment().isPaying);
        EXPECT_FALSE(Shop_PaymentOverlay::Instance->IsLoading());
    }
};

TEST_F(ShopOutcomesTest, EachWayAPagePaymentEndsShowsItsNoticeAndGrantsOnlyWhatWasPaid) {
    const struct {
        const char* name;
        const char* method;
        PageOutcome page;
        const char* outside;  // a page link followed without the game's page seeing it
        bool close;           // the player closes the page once it has loaded
        const char* notice;   // the last notice ("" none)
        int gems;
        int state;  // the order's state at the service afterwards
        bool overlayOpen;
    } cases[] = {
        {"paypal cancelled", "Btn_PayPal", PageOutcome::Cancel, nullptr, false,
         "Error: Payment Canceled", 0, paysvc::kCancelled, false},
        {"paypal failed", "Btn_PayPal", PageOutcome::Error, nullptr, false, "Error: Payment Failed",
         0, paysvc::kFailed, false},
        {"paypal paid, closed before its return address", "Btn_PayPal", PageOutcome::Interactive,
         "approve", true, "Order Succeed", kPackGems, paysvc::kSucceeded, true},
        {"paypal closed unpaid", "Btn_PayPal", PageOutcome::Interactive, nullptr, true,
         "Order Processing", 0, paysvc::kProcessing, true},
        {"cash app approved, closed on its own address", "Btn_CashApp", PageOutcome::Approve,
         nullptr, true, "Order Succeed", kPackGems, paysvc::kSucceeded, true},
        {"cash app cancelled on its page", "Btn_CashApp", PageOutcome::Cancel, nullptr, false,
         "Error: Payment Canceled", 0, paysvc::kCancelled, false},
        {"cash app cancelled, then closed", "Btn_CashApp", PageOutcome::Interactive, "cancel", true,
         "", 0, paysvc::kCancelled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paysvc::Config config;
        config.page = c.page;
        OpenShop(config);
        ClearNotice();
        const int gems = Stats().Gem(), stars = Stats().Star();
        TapFirstGemPack();
        TapMethod(c.method);
        AwaitPage();
        const auto orders = service_->Orders();
        ASSERT_EQ(orders.size(), 1u);
        const std::string orderNo = orders[0].orderNo;
        if (c.outside) FollowOutside(orderNo, c.outside);
        if (c.close) {
            ASSERT_NE(Page(), nullptr);
            EXPECT_TRUE(Page()->RequestClose());
        }
        Settle();
        EXPECT_EQ(NoticeText(), c.notice);
        EXPECT_EQ(service_->FindOrder(orderNo)->state, c.state);
        EXPECT_EQ(Stats().Gem() - gems, c.gems);
        EXPECT_EQ(Stats().Star(), stars);
        EXPECT_EQ(Shop_PaymentOverlay::Instance->isShow, c.overlayOpen);
        ExpectNothingUnderWay();
        if (c.overlayOpen) {
            // The overlay still open over the shop keeps the pack cards beneath out of reach,
            // also under its buttons (the card button lies over a star pack).
            TapMethod("Btn_Credit");
            ASSERT_NE(Shop_PaymentOverlay::Instance->currentProductData, nullptr);
            EXPECT_EQ(Shop_PaymentOverlay::Instance->currentProductData->ProductID, "Gem_Pack_01");
        }

        // Asking about the order again grants nothing more.
        Payment().CheckOrderStatus(orderNo);
        Settle();
        EXPECT_EQ(Stats().Gem() - gems, c.gems);
    }
}

TEST_F(ShopOutcomesTest, APaidOrderThisGameDidNotPlaceIsReportedButNotGranted) {
    OpenShop({});
    TapFirstGemPack();  // the overlay shows a pack, which the order must not take
    // A PayPal order for this device, made and paid at the service behind the game's back.
    test::Json request = test::PayPalRequest(keys_);
    request["app_user_id"] = Shop_PaymentManager::UDID();
    request["app_order_id"] = payment::GetOrderId(Shop_PaymentManager::UDID());
    request["timestamp"] = payment::GetCurrentUTCTimestamp();
    httplib::Client client("127.0.0.1", service_->Port());
    const auto created = client.Post(
        "/api/v1/payments/paypal", test::Signed(request, keys_.secret).dump(), "application/json");
    ASSERT_TRUE(created);
    ASSERT_EQ(service_->Orders().size(), 1u);
    const std::string orderNo = service_->Orders()[0].orderNo;
    FollowOutside(orderNo, "approve");
    ASSERT_EQ(service_->FindOrder(orderNo)->state, paysvc::kSucceeded);

    const int currencies = Currencies();
    Payment().CheckOrderStatus(orderNo);
    Settle();
    EXPECT_EQ(NoticeText(), "Order Succeed");
    EXPECT_EQ(Currencies(), currencies);
    ExpectNothingUnderWay();
}

TEST_F(ShopOutcomesTest, EveryFaultOfTheServiceEndsThePaymentWithANoticeAndNothingGranted) {
    const struct {
        Fault fault;
        const char* method;
        const char* notice;
        bool overlayOpen;  // a page that fails to load leaves the overlay on its method page
        const char* errorLog = nullptr;
    } cases[] = {
        {Fault::Down, "Btn_PayPal", "Error: Network Error", false},
        {Fault::Slow, "Btn_CashApp", "Error: Network Error", false},
        {Fault::Garbage, "Btn_PayPal", "Error: Network Error", false},
        {Fault::HttpError, "Btn_CashApp", "Error: Network Error", false},
        {Fault::Refuse, "Btn_PayPal", "Error: Payments are not available now", false},
        {Fault::WrongKey, "Btn_CashApp", "Error: Network Error", false},
        // The page's time limit ends it in a loading error; the order is queried.
        {Fault::PageHang, "Btn_PayPal", "Order Created", true, "error: Error: -1001, Message: "},
    };
    // Short limits keep the slow answer and the hanging page brief.
    Settings::Set("network.timeout_seconds", "0.3");
    for (const auto& c : cases) {
        SCOPED_TRACE(paysvc::FaultName(c.fault));
        paysvc::Config config;
        config.fault = c.fault;
        config.slowSeconds = 0.8;
        OpenShop(config);
        ClearNotice();
        const int currencies = Currencies();
        TapFirstGemPack();
        TapMethod(c.method);
        Settle();
        EXPECT_EQ(NoticeText(), c.notice);
        EXPECT_EQ(Currencies(), currencies);
        EXPECT_EQ(Shop_PaymentOverlay::Instance->isShow, c.overlayOpen);
        ExpectNothingUnderWay();
        if (c.errorLog) {
            bool logged = false;
            for (const auto& line : logs_.Lines("error"))
                logged = logged || line.rfind(c.errorLog, 0) == 0;
            EXPECT_TRUE(logged) << c.errorLog;
        }
        service_->Stop();
    }
}

TEST_F(ShopOutcomesTest, AnOrderPaidAfterItsPageWasLeftIsSettledOnTheNextVisitOfTheShop) {
    const struct {
        const char* action;  // what the player does in the page after leaving the shop
        int gems;
    } cases[] = {{"approve", kPackGems}, {"cancel", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        OpenShop({});
        const int gems = Stats().Gem();
        TapFirstGemPack();
        TapMethod("Btn_PayPal");
        AwaitPage();
        ASSERT_TRUE(Payment().HasPage());
        const std::string orderNo = Prefs::GetString(Shop_PaymentManager::kOrderNoKey);
        ASSERT_FALSE(orderNo.empty());

        // The menu is left with the page open: nothing was asked about the order.
        ASSERT_NE(Open("ShopPanel"), nullptr);
        Settle();
        EXPECT_EQ(Stats().Gem(), gems);
        FollowOutside(orderNo, c.action);

        // The next visit (home, then the shop again) asks once and settles the order.
        Master::UIMenu->OpenPanel(0, "", false);
        Run(0.2);
        Master::UIMenu->OpenPanel(4, "", false);
        Settle();
        EXPECT_EQ(Stats().Gem(), gems + c.gems);
        EXPECT_FALSE(Prefs::HasKey(payment::kPendingOrdersKey));
        ASSERT_NE(Open("ShopPanel"), nullptr);
        Settle();
        EXPECT_EQ(Stats().Gem(), gems + c.gems);
    }
}

TEST_F(ShopOutcomesTest, BackClosesThePaymentPageThenTheOverlayThenLeavesTheShop) {
    OpenShop({});
    TapFirstGemPack();
    TapMethod("Btn_PayPal");
    AwaitPage();
    ASSERT_TRUE(Payment().HasPage());
    const auto back = [&] {
        engine_.input().PressBack();
        Run(0.7);
    };
    // The page first: closing it asks the service how the order stands.
    back();
    Settle();
    EXPECT_FALSE(Payment().HasPage());
    EXPECT_EQ(NoticeText(), "Order Processing");
    ASSERT_NE(Shop_PaymentOverlay::Instance.Get(), nullptr);
    EXPECT_TRUE(Shop_PaymentOverlay::Instance->isShow);
    // Then the overlay, still in the shop.
    back();
    ASSERT_NE(Shop_PaymentOverlay::Instance.Get(), nullptr);
    EXPECT_FALSE(Shop_PaymentOverlay::Instance->isShow);
    ASSERT_NE(Master::UIMenu.Get(), nullptr);
    EXPECT_EQ(Master::UIMenu->currentPanel, 4);
    // Then the shop itself.
    back();
    ASSERT_NE(Master::UIMenu.Get(), nullptr);
    EXPECT_EQ(Master::UIMenu->currentPanel, 0);
    EXPECT_EQ(Stats().Gem(), 0);
}

}  // namespace
}  // namespace hl
