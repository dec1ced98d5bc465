// The shop's screens in the shipped main menu: the pack cards, the payment overlay with its method
// page and loading indicator, notices, the contact link and the store purchases, driven through
// the touch path where a player would touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TouchController.h"
#include "data/ProductDataController.h"
#include "platform/ui/Widgets.h"
#include "screens/PanelFixture.h"
#include "screens/SystemBrowser.h"
#include "shop/IAPManager.h"
#include "shop/Main_ContactUs.h"
#include "shop/PaymentHooks.h"
#include "shop/ShopPanelController.h"
#include "shop/Shop_ChosingPage.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_Reporter.h"
#include "shop/Shop_WaitingPage.h"

namespace hl {
namespace {

// Each test gets the opened ShopPanel with the payment hooks and the link opener pointing at the
// members below, so a touch ends in a list entry or a counter instead of an order or an open link.
// The hooks are shared statics holding lambdas that capture this fixture, which is why they are
// reset on both sides of every test.
class ShopScreensTest : public test::PanelFixture {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        PaymentHooks::Reset();
        SystemBrowser::opener = [this](const std::string& a) { opened_.push_back(a); };
        // The panel has to open before the recorders are assigned, because opening it installs the
        // payment client in the same hooks and would overwrite them. If an assertion fails here,
        // gtest skips the test body but still runs TearDown.
        ASSERT_NE(Open("ShopPanel"), nullptr);
        // The screens alone: the payment client the panel installed is replaced by recorders.
        PaymentHooks::initPayment = [this](int type) { orders_.push_back(type); };
        PaymentHooks::destroyWebView = [this] { ++pagesClosed_; };
        PaymentHooks::showCardForm = [this] { ++cardFormsShown_; };
        PaymentHooks::hideCardForm = [this] { ++cardFormsHidden_; };
        Run(0.2);
        overlay_ = Shop_PaymentOverlay::Instance.Get();
        ASSERT_NE(overlay_, nullptr);
    }
    void TearDown() override {
        // The recorders capture this, so the hooks must drop them before the fixture is destroyed.
        // Doing it ahead of the base TearDown also keeps the panel's own shutdown from reaching
        // them.
        PaymentHooks::Reset();
        SystemBrowser::Reset();
        PanelFixture::TearDown();
    }
    // Returns the cards in child order, which the tests rely on to match card i with catalogue
    // record i. Children without a ProductController are passed over.
    std::vector<ProductController*> Cards() {
        std::vector<ProductController*> cards;
        for (const auto& child : Child(nullptr, "Products")->children())
            if (auto* card = child->GetComponent<ProductController>()) cards.push_back(card);
        return cards;
    }
    const std::vector<ProductData>& Catalogue() { return Master::ProductData->listProductData; }
    GameObject* MethodPage() { return Child(&overlay_->gameObject(), "ChosingPage"); }
    Shop_Reporter& Notice() { return *Shop_Reporter::Instance.Get(); }
    std::string NoticeText() { return Text(&Notice().gameObject(), "Label"); }
    // The result is that of Tap and says nothing about whether the button acted: it is true even
    // while loading blocks the page. Tests therefore check the recorders after a press.
    bool Press(const std::string& buttonName) {
        GameObject* b = Child(&overlay_->gameObject(), buttonName);
        return Tap(b);
    }

    Shop_PaymentOverlay* overlay_ = nullptr;
    std::vector<int> orders_;
    std::vector<std::string> opened_;
    int pagesClosed_ = 0, cardFormsShown_ = 0, cardFormsHidden_ = 0;
};

TEST_F(ShopScreensTest, CardsFollowTheCatalogueWithAmountPriceAndPictures) {
    const auto cards = Cards();
    const auto& catalogue = Catalogue();
    ASSERT_EQ(cards.size(), catalogue.size());
    ASSERT_FALSE(cards.empty());
    for (size_t i = 0; i < cards.size(); ++i) {
        const ProductData& record = catalogue[i];
        SCOPED_TRACE(record.ProductID);
        // Compares addresses, not contents: a card points into the catalogue's own vector, so its
        // pointer lasts only as long as that record stays in place.
        EXPECT_EQ(cards[i]->productData, &record);
        EXPECT_EQ(cards[i]->valueLabel->text, std::to_string(record.Value));
        EXPECT_EQ(cards[i]->priceLabel->text, PriceText(record.Price));
        EXPECT_EQ(cards[i]->iconTexture->picture,
                  "Textures/UI/Menu/ProductsIcon/" + record.ProductID);
        EXPECT_EQ(cards[i]->iconTypeTexture->picture,
                  record.Type == "Gem" ? "Textures/UI/gem_icon" : "Textures/UI/star_icon");
    }
    // Literal values for the second record back up the loop, where both sides of the price check
    // come from PriceText and would share its mistakes.
    EXPECT_EQ(cards[1]->priceLabel->text, "$4.99");
    EXPECT_EQ(cards[1]->valueLabel->text, "220");

    // A catalogue that could not be read: the board says so instead of standing empty.
    GameObject* empty = Child(nullptr, "EmptyNotice");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->activeSelf());
    // Clearing destroys the records the existing cards point to, so the cards collected above must
    // not be used from here on.
    Master::ProductData->listProductData.clear();
    panel_->GetComponent<ShopPanelController>()->SetProductList();
    EXPECT_TRUE(empty->activeSelf());
}

// Trailing zeros are dropped, so 5.0 gives "$5" and 0.1 gives "$0.1", while 4.99f must not show
// its binary rounding error. 1234567 rules out the default six significant digits, which would
// print 1.23457e+06.
TEST(ShopPriceText, GeneralNumberForm) {
    const std::vector<std::pair<float, std::string>> cases = {
        {4.99f, "$4.99"},         {5.0f, "$5"}, {19.99f, "$19.99"}, {0.1f, "$0.1"},
        {1234567.0f, "$1234567"}, {0.0f, "$0"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(PriceText(price), text) << price;
}

TEST_F(ShopScreensTest, ACardTouchOpensTheMethodPageForItsPackAndADoublePressOpensOne) {
    ProductController* gemCard = Cards()[0];
    ProductController* starCard = Cards()[5];
    EXPECT_FALSE(overlay_->isShow);
    EXPECT_FALSE(Shown(&overlay_->gameObject(), "BlackPanel_BlockTouch"));

    ASSERT_TRUE(Tap(&gemCard->gameObject()));
    // The second press and a press on another card land on the backdrop.
    ASSERT_TRUE(Tap(&gemCard->gameObject()));
    ASSERT_TRUE(Tap(&starCard->gameObject()));
    // Long enough for the page to finish its slide, so its height can be compared with kPageShownY
    // itself rather than with a range.
    Run(0.6);
    EXPECT_TRUE(overlay_->isShow);
    // Still the first pack: neither the repeated press nor the press on the star card replaced it.
    EXPECT_EQ(overlay_->currentProductData, gemCard->productData);
    EXPECT_FLOAT_EQ(MethodPage()->transform().localPosition.y, Shop_PaymentOverlay::kPageShownY);
    EXPECT_TRUE(Shown(MethodPage(), "GemRow"));
    EXPECT_FALSE(Shown(MethodPage(), "StarRow"));
    EXPECT_EQ(Text(MethodPage(), "Current_Gem"), "40");
    EXPECT_EQ(Text(MethodPage(), "Current_Price"), "$0.99");
    EXPECT_EQ(Child(MethodPage(), "Icon")->GetComponent<Picture>()->picture,
              "Textures/UI/Menu/ProductsIcon/Gem_Pack_01");
    // Choosing a pack only opens the page; an order waits for a method button.
    EXPECT_TRUE(orders_.empty());

    // A star pack after a gem pack switches the rows.
    overlay_->OpenPayment(*starCard->productData);
    // The rows exclude each other, so opening a star pack has to hide the gem row left from the
    // pack before as well as show its own.
    EXPECT_FALSE(Shown(MethodPage(), "GemRow"));
    EXPECT_TRUE(Shown(MethodPage(), "StarRow"));
    EXPECT_EQ(Text(MethodPage(), "Current_Star"), "2800");
    EXPECT_EQ(Text(MethodPage(), "Current_Price"), "$4.99");
}

TEST_F(ShopScreensTest, MethodButtonsStartTheirOrdersAndTheCardForm) {
    overlay_->OpenPayment(Catalogue()[0]);
    Run(0.6);
    ASSERT_TRUE(Press("Btn_PayPal"));
    ASSERT_TRUE(Press("Btn_CashApp"));
    ASSERT_TRUE(Press("Btn_Credit"));
    // PayPal orders with type 3 and Cash App with type 6, in press order. The credit button adds
    // no third entry because it asks for the card form instead of starting an order.
    EXPECT_EQ(orders_, (std::vector<int>{3, 6}));
    EXPECT_EQ(cardFormsShown_, 1);
}

TEST_F(ShopScreensTest, LoadingBlocksEveryTouchUntilItCloses) {
    overlay_->OpenPayment(Catalogue()[0]);
    Run(0.6);
    overlay_->LoadingPayment();
    Run(0.1);
    EXPECT_TRUE(overlay_->IsLoading());
    EXPECT_TRUE(Shown(&overlay_->gameObject(), "Spinner"));
    EXPECT_FALSE(Master::Touch->gameObject().activeSelf());
    // Both presses reach the screen but must have no effect: no order is recorded and the overlay
    // stays open.
    ASSERT_TRUE(Press("Btn_PayPal"));
    ASSERT_TRUE(Press("CloseButton"));
    EXPECT_TRUE(orders_.empty());
    EXPECT_TRUE(overlay_->isShow);

    overlay_->LoadingClose();
    Run(0.1);
    EXPECT_FALSE(overlay_->IsLoading());
    EXPECT_FALSE(Shown(&overlay_->gameObject(), "Spinner"));
    EXPECT_TRUE(Master::Touch->gameObject().activeSelf());
    ASSERT_TRUE(Press("Btn_PayPal"));
    // Exactly one order after two PayPal presses shows that the one made during loading was
    // dropped, not held back and delivered once loading closed.
    EXPECT_EQ(orders_, (std::vector<int>{3}));
}

TEST_F(ShopScreensTest, TheCloseButtonEndsThePaymentAndReopeningDuringTheSlideStaysVisible) {
    // Taken as a baseline so that page closes recorded before this payment opened don't count
    // towards the one expected from the button.
    const int closedAtStart = pagesClosed_;
    overlay_->OpenPayment(Catalogue()[0]);
    Run(0.6);
    ASSERT_TRUE(Press("CloseButton"));
    // isShow turns false at once, whereas the body and backdrop are checked only after the slide
    // has had time to end.
    EXPECT_FALSE(overlay_->isShow);
    EXPECT_EQ(pagesClosed_, closedAtStart + 1);
    EXPECT_GE(cardFormsHidden_, 1);
    Run(0.6);
    EXPECT_FALSE(Shown(&overlay_->gameObject(), "Body"));
    EXPECT_FALSE(Shown(&overlay_->gameObject(), "BlackPanel_BlockTouch"));
    EXPECT_FLOAT_EQ(MethodPage()->transform().localPosition.y, Shop_PaymentOverlay::kPageHiddenY);

    overlay_->OpenPayment(Catalogue()[0]);
    Run(0.6);
    overlay_->ClosePayment();
    // Reopens 0.2 s into the closing slide. If the hide belonging to that close were still
    // pending, it would take down the page just opened, and the 0.6 s run that follows gives it
    // time to do so.
    Run(0.2);
    overlay_->OpenPayment(Catalogue()[1]);
    Run(0.6);
    EXPECT_TRUE(Shown(&overlay_->gameObject(), "Body"));
    EXPECT_TRUE(Shown(&overlay_->gameObject(), "BlackPanel_BlockTouch"));
}

TEST_F(ShopScreensTest, NoticeKindsAndTheirTimeline) {
    struct Case {
        int type;
        const char* message;
        const char* label;
    };
    // The order of the rows matters: type 3 is no known kind and leaves the label alone, so its
    // expected text is the one set by the row before it. No frames run between rows, so the label
    // has to change within the call.
    const std::vector<Case> cases = {{0, "Payment Failed", "Error: Payment Failed"},
                                     {1, "Payment Succeed", "Success: Payment Succeed"},
                                     {2, "Order Created", "Order Created"},
                                     {3, "ignored", "Order Created"}};  // keeps the last text
    for (const Case& c : cases) {
        Notice().SetReporter(c.message, c.type);
        EXPECT_EQ(NoticeText(), c.label) << c.type;
    }
    Notice().SetReporter("Order Processing", Shop_Reporter::kPlain);
    // At 0.35 s the notice has arrived at its shown height; 2 s later it has gone back and hidden
    // its view without any further call.
    Run(0.35);
    EXPECT_TRUE(Shown(&Notice().gameObject(), "View"));
    EXPECT_NEAR(Notice().transform().localPosition.y, Shop_Reporter::kShownY, 1.0);
    Run(2.0);
    EXPECT_FALSE(Shown(&Notice().gameObject(), "View"));
    EXPECT_NEAR(Notice().transform().localPosition.y, Shop_Reporter::kHiddenY, 1.0);
}

TEST(ShopContactLink, SubjectAndBodyAreFormEscaped) {
    struct Case {
        const char* recipient;
        const char* subject;
        const char* body;
        const char* link;
    };
    // Spaces become '+', reserved characters become lowercase hex escapes, and the two UTF-8 bytes
    // of the accented letter are escaped one by one. An empty part is left out with its name, so
    // with no subject the body follows the '?' directly, and with neither there is no '?' at all.
    const std::vector<Case> cases = {
        {"help@holdline.example", "Contact Us", "I have a question about the game.",
         "mailto:help@holdline.example?subject=Contact+Us&body=I+have+a+question+about+the+game."},
        {"a@b.example", "", "Hi & bye?", "mailto:a@b.example?body=Hi+%26+bye%3f"},
        {"a@b.example", "Q: 100% #1", "", "mailto:a@b.example?subject=Q%3a+100%25+%231"},
        {"a@b.example", "", "", "mailto:a@b.example"},
        {"a@b.example", "caf\xc3\xa9", "", "mailto:a@b.example?subject=caf%c3%a9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main_ContactUs::BuildEmailLink(c.recipient, c.subject, c.body), c.link);
}

TEST_F(ShopScreensTest, TheContactButtonOpensTheMailLinkToTheSupportAddress) {
    GameObject* button = Child(nullptr, "ContactUs");
    ASSERT_NE(button, nullptr);
    // Set here so the expected link doesn't depend on the address stored in the scene.
    button->GetComponent<Main_ContactUs>()->ContactUsUrl = "help@holdline.example";
    ASSERT_TRUE(Tap(button));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0],
              "mailto:help@holdline.example?subject=Contact+Us&body=I+have+a+question+about+the+"
              "game.");

    button->GetComponent<Main_ContactUs>()->OpenEmail("", "s", "b");
    // An empty recipient opens nothing, so the count stays at the one link from the tap.
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ShopScreensTest, TheDesktopStoreIsNotAvailableAndWebPaymentsGrant) {
    IAPManager* iap = IAPManager::instance.Get();
    ASSERT_NE(iap, nullptr);
    EXPECT_EQ(iap->gameObject().name, IAPManager::kInstanceName);
    EXPECT_FALSE(iap->isInitialized);

    // With the store not initialized, the purchase ends in an error notice and leaves the gems at
    // 0.
    iap->BuyIAP("Gem_Pack_01");
    EXPECT_EQ(NoticeText(), std::string("Error: ") + IAPManager::kNotAvailable);
    EXPECT_TRUE(Shown(&Notice().gameObject(), "View"));
    EXPECT_EQ(Stats().Gem(), 0);

    // ProcessPurchase grants without the store being initialized, which is what lets web payments
    // use it on desktop. Each pack changes only its own currency.
    iap->ProcessPurchase(Catalogue()[1]);  // Gem_Pack_02: 220 gems
    iap->ProcessPurchase(Catalogue()[5]);  // Star_Pack_02: 2800 stars
    EXPECT_EQ(Stats().Gem(), 220);
    EXPECT_EQ(Stats().Star(), 2800);

    ProductData other;
    other.ProductID = "Coin_Pack";
    // The pack is listed with a value of 50, yet an ID that is neither a gem nor a star pack must
    // leave both balances as they were.
    iap->prod.push_back({"Coin_Pack", 50});
    iap->ProcessPurchase(other);
    EXPECT_EQ(Stats().Gem(), 220);
    EXPECT_EQ(Stats().Star(), 2800);
}

// Takes pictures for a person to look at and runs only when the environment variable is set. The
// steps build on each other: the method page opened by the tap stays up beneath the loading
// indicator and the notice.
TEST_F(ShopScreensTest, ShopScreensForReview) {
    if (!std::getenv("HOLDLINE_TEST_SHOTS")) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder";
    Shot("shop_panel");
    ASSERT_TRUE(Tap(&Cards()[6]->gameObject()));
    Run(0.7);
    Shot("shop_method_page");
    overlay_->LoadingPayment();
    Run(0.3);
    Shot("shop_loading");
    overlay_->LoadingClose();
    Notice().SetReporter("Payment Succeed", Shop_Reporter::kSuccess);
    Run(0.5);
    Shot("shop_notice");
    Shop_WaitingPage* waiting = Shop_WaitingPage::Instance.Get();
    ASSERT_NE(waiting, nullptr);
    waiting->Show("https://pay.example.com/checkout/PS1-0123abcd?token=EC-5Y366741JN879735H");
    Run(0.3);
    Shot("shop_waiting_page");
    waiting->ShowBrowserUnavailable();
    Run(0.1);
    Shot("shop_waiting_page_no_browser");
    waiting->Hide();
}

}  // namespace
}  // namespace hl
