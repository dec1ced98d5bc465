// A web purchase from the shipped menu's shop, through the touch path, against the local payment
// service: the pack card, the method page, the payment page in the headless web view, the query
// and the grant.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ProductDataController.h"
#include "paysvc/PaymentService.h"
#include "platform/base/Settings.h"
#include "platform/net/HttpSystem.h"
#include "screens/PanelFixture.h"
#include "shop/PaymentHooks.h"
#include "shop/PaymentServiceFixture.h"
#include "shop/ShopPanelController.h"
#include "shop/Shop_PaymentManager.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_Reporter.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

class ShopPurchaseTest : public test::PanelFixture {
  protected:
    void TearDown() override {
        // Every line logged during the purchase, whatever its level, is free of the keys.
        std::string text;
        for (const char* level : {"trace", "debug", "info", "warning", "error", "critical"})
            for (const auto& line : logs_.Lines(level)) text += line + "\n";
        EXPECT_FALSE(text.empty());
        for (const std::string& key : {keys_.appKey, keys_.secret, keys_.decryptKey})
            EXPECT_EQ(text.find(key), std::string::npos) << "a key leaked:\n" << text;
        PaymentHooks::Reset();
        PanelFixture::TearDown();
        if (service_) service_->Stop();
        Settings::Reset();
    }
    // Starts the service and opens the shop with the settings pointed at it.
    void OpenShop(paysvc::Config config) {
        config.appKey = keys_.appKey;
        config.secret = keys_.secret;
        config.decryptKey = keys_.decryptKey;
        service_ = std::make_unique<paysvc::PaymentService>(config);
        ASSERT_TRUE(service_->Start());
        Settings::Set("payment.address", service_->ApiUrl());
        Settings::Set("payment.app_key", keys_.appKey);
        Settings::Set("payment.signing_secret", keys_.secret);
        Settings::Set("payment.decryption_key", keys_.decryptKey);
        ASSERT_NE(Open("ShopPanel"), nullptr);
        Run(0.2);
        ASSERT_NE(Shop_PaymentManager::Instance, nullptr);
        ASSERT_TRUE(PaymentHooks::initPayment);
    }
    // Touches the first gem pack (40 gems), then PayPal on the method page.
    void BuyFirstGemPackWithPayPal() {
        ProductController* card = nullptr;
        for (const auto& child : Child(nullptr, "Products")->children())
            if ((card = child->GetComponent<ProductController>())) break;
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->productData->ProductID, "Gem_Pack_01");
        ASSERT_TRUE(Tap(&card->gameObject()));
        Run(0.6);
        Shop_PaymentOverlay* overlay = Shop_PaymentOverlay::Instance.Get();
        ASSERT_TRUE(Tap(Child(&overlay->gameObject(), "Btn_PayPal")));
    }
    // Runs frames until no request or page load is under way and the payment has ended, within
    // ten seconds of wall time (the service answers in real time, whatever the frames).
    void Settle() {
        EXPECT_TRUE(test::RunFramesUntil(engine_, [] {
            return net::HttpSystem::Client().PendingCount() == 0 &&
                   !Shop_PaymentManager::Instance->isPaying &&
                   !Shop_PaymentManager::Instance->HasPage();
        })) << "the payment did not settle";
        Run(0.2);
    }
    std::string NoticeText() { return Text(&Shop_Reporter::Instance->gameObject(), "Label"); }

    test::LogCapture logs_;
    test::PaymentKeys keys_;
    std::unique_ptr<paysvc::PaymentService> service_;
};

TEST_F(ShopPurchaseTest, AnApprovedPayPalPageGrantsThePackOnceWhenTheQueryConfirmsIt) {
    paysvc::Config config;
    config.page = paysvc::PageOutcome::Approve;
    OpenShop(config);
    ASSERT_EQ(Stats().Gem(), 0);
    BuyFirstGemPackWithPayPal();
    Settle();

    const auto orders = service_->Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].sourceGroup, "paypal");
    EXPECT_EQ(orders[0].state, paysvc::kSucceeded);
    EXPECT_EQ(Stats().Gem(), 40);
    EXPECT_FALSE(Shop_PaymentManager::Instance->HasPage());
    EXPECT_FALSE(Shop_PaymentOverlay::Instance->isShow);
    EXPECT_FALSE(Shop_PaymentOverlay::Instance->IsLoading());

    // Asking again about the same order grants nothing more.
    Shop_PaymentManager::Instance->CheckOrderStatus(orders[0].orderNo);
    Settle();
    EXPECT_EQ(Stats().Gem(), 40);
}

TEST_F(ShopPurchaseTest, AFaultyServiceShowsTheErrorNoticeAndGrantsNothing) {
    for (paysvc::Fault fault : {paysvc::Fault::Garbage, paysvc::Fault::Down}) {
        SCOPED_TRACE(paysvc::FaultName(fault));
        paysvc::Config config;
        config.page = paysvc::PageOutcome::Approve;
        config.fault = fault;
        OpenShop(config);
        BuyFirstGemPackWithPayPal();
        Settle();
        EXPECT_EQ(NoticeText().rfind("Error: ", 0), 0u) << NoticeText();
        EXPECT_EQ(Stats().Gem(), 0);
        EXPECT_FALSE(Shop_PaymentManager::Instance->HasPage());
        EXPECT_FALSE(Shop_PaymentOverlay::Instance->IsLoading());
        service_->Stop();
    }
}

}  // namespace
}  // namespace hl
