// A web purchase from the shipped menu's shop, through the touch path, against the local payment
// service: the pack card, the method page, the payment page in the headless web view, the query
// and the grant.
#include <gtest/gtest.h>

#include "shop/ShopFixture.h"

namespace hl {
namespace {

class ShopPurchaseTest : public test::ShopFixture {
  protected:
    // Touches the first gem pack (40 gems), then PayPal on the method page.
    void BuyFirstGemPackWithPayPal() {
        TapFirstGemPack();
        ASSERT_TRUE(TapOnOverlay("Btn_PayPal"));
    }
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
