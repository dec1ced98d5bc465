// A card purchase from the shipped menu's shop, through the touch path, against the local payment
// service: the pack card, the method page's Card button, the form typed into as on the desktop,
// Submit, and what follows: an order paid at once, a verification page, a declined card, and
// entries that never leave the form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/web/HeadlessWebView.h"
#include "platform/web/WebView.h"
#include "shop/ShopFixture.h"

namespace hl {
namespace {

constexpr const char* kCVC = "468";

class ShopCardTest : public test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        shortSecrets_ = {kCVC};
        // The payment page is the headless view; the test keeps a hand on the one open.
        WebView::SetFactory([this] {
            auto view = std::make_unique<HeadlessWebView>();
            page_ = view.get();
            return view;
        });
    }
    void TearDown() override {
        WebView::SetFactory(nullptr);
        ShopFixture::TearDown();
    }
    // Touches the first gem pack and Card, types every entry into its input and submits.
    void PayByCard(const std::string& number, const std::string& date = "12/35") {
        secrets_.push_back(number);
        TapFirstGemPack();
        ASSERT_TRUE(TapOnOverlay("Btn_Credit"));
        Run(0.4);
        const std::vector<std::pair<const char*, std::string>> entries = {
            {"input_FirstName", "Ada"},
            {"input_LastName", "Lovelace"},
            {"input_Email", "ada@mail.org"},
            {"input_CardNumber", number},
            {"input_CVC", kCVC},
            {"input_Date", date},
            {"input_Address", "1 Main St"}};
        for (const auto& [name, text] : entries) {
            ASSERT_TRUE(TapOnOverlay(name)) << name;
            ASSERT_TRUE(driver_.Type(text)) << name;
        }
        ASSERT_TRUE(TapOnOverlay("btn_Submit"));
    }

    HeadlessWebView* page_ = nullptr;
};

TEST_F(ShopCardTest, ACardPaidAtOnceGrantsThePackOnceAndClosesTheOverlay) {
    OpenShop({});
    PayByCard("4242424242424242");
    Settle();
    EXPECT_EQ(NoticeText(), "Success: Payment Succeed");
    EXPECT_EQ(Stats().Gem(), 40);
    const auto orders = service_->Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].sourceGroup, "credit_card");
    EXPECT_EQ(orders[0].state, paysvc::kSucceeded);
    EXPECT_FALSE(Overlay().isShow);
    EXPECT_FALSE(Overlay().IsLoading());
    EXPECT_EQ(page_, nullptr);

    // Asking about the same order again grants nothing more.
    Shop_PaymentManager::Instance->CheckOrderStatus(orders[0].orderNo);
    Settle();
    EXPECT_EQ(Stats().Gem(), 40);
}

TEST_F(ShopCardTest, AVerifiedCardIsGrantedOnceWhenTheQueryAfterItsPageConfirmsIt) {
    OpenShop({});
    PayByCard(std::string(paysvc::kCardNeedsVerification));
    ASSERT_TRUE(test::RunFramesUntil(engine_, [this] {
        return Shop_PaymentManager::Instance->HasPage() && page_ && !page_->IsLoading();
    })) << "no verification page";
    EXPECT_FALSE(Overlay().IsLoading());
    EXPECT_EQ(Stats().Gem(), 0);

    // The player approves on the page; it ends on its own address, which ends nothing.
    std::string approve;
    for (const std::string& link : page_->Links())
        if (link.find("approve") != std::string::npos) approve = link;
    ASSERT_FALSE(approve.empty()) << page_->Body();
    page_->Load(approve);
    ASSERT_TRUE(test::RunFramesUntil(engine_, [this] { return !page_->IsLoading(); }));
    EXPECT_TRUE(Shop_PaymentManager::Instance->HasPage());
    EXPECT_EQ(Stats().Gem(), 0);

    // Closing the page queries the order, which the service now reports paid.
    EXPECT_TRUE(page_->RequestClose());
    Settle();
    EXPECT_EQ(NoticeText(), "Order Succeed");
    EXPECT_EQ(Stats().Gem(), 40);
    const auto orders = service_->Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].state, paysvc::kSucceeded);

    Shop_PaymentManager::Instance->CheckOrderStatus(orders[0].orderNo);
    Settle();
    EXPECT_EQ(Stats().Gem(), 40);
}

TEST_F(ShopCardTest, ADeclinedCardShowsTheServicesMessageAndGrantsNothing) {
    OpenShop({});
    PayByCard(std::string(paysvc::kCardDeclined));
    Settle();
    EXPECT_EQ(NoticeText(), "Error: Your card was declined.");
    EXPECT_EQ(Stats().Gem(), 0);
    EXPECT_FALSE(Overlay().isShow);
    EXPECT_FALSE(Overlay().IsLoading());
}

TEST_F(ShopCardTest, EntriesThatFailTheChecksSendNoRequest) {
    OpenShop({});
    // An expiry eleven years ahead is stored empty.
    PayByCard("4242424242424242", "12/" + std::to_string(test::ThisLocalYear() + 11));
    Run(0.5);
    EXPECT_EQ(NoticeText(), "Error: Please enter a valid date");
    EXPECT_EQ(service_->RequestCount(), 0);
    EXPECT_FALSE(Shop_PaymentManager::Instance->isPaying);
    EXPECT_TRUE(Overlay().isShow);
}

}  // namespace
}  // namespace hl
