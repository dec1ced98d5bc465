// The card details form on the shop's payment overlay: the expiry date's reading, the order and
// messages of the checks, what reaches the store and the log, and a fresh form on every opening.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "shop/ShopFixture.h"
#include "shop/Shop_CreditPage.h"

namespace hl {
namespace {

constexpr const char* kNumber = "4111111111111111";
constexpr const char* kCVC = "987";

int ThisYear() { return test::ThisLocalYear(); }

std::string TwoDigits(int year) { return std::to_string(year % 100 + 100).substr(1); }

// Every text value in the store file.
std::vector<std::string> StoredTexts(const std::filesystem::path& file) {
    std::vector<std::string> texts;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, svalue FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int column : {0, 1})
                    if (const unsigned char* t = sqlite3_column_text(st, column))
                        texts.emplace_back(reinterpret_cast<const char*>(t));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return texts;
}

class ShopCardFormTest : public test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        store_ = std::filesystem::path(::testing::TempDir()) /
                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  ".prefs");
        std::filesystem::remove(store_);
        Prefs::Open(store_);
        secrets_ = {kNumber};
        shortSecrets_ = {kCVC};
        OpenShop({});
        TapFirstGemPack();
        ASSERT_TRUE(TapOnOverlay("Btn_Credit"));
        Run(0.4);
        GameObject* page = Child(&Overlay().gameObject(), "CreditPage");
        ASSERT_NE(page, nullptr);
        form_ = page->GetComponent<Shop_CreditPage>();
        ASSERT_NE(form_, nullptr);
        // Orders are recorded, not sent.
        PaymentHooks::initCardPayment = [this](const std::map<std::string, std::string>& in) {
            orders_.push_back(in);
        };
    }
    // A complete, valid set of entries, as the change handlers receive them.
    void FillValid() {
        form_->OnFirstNameChange("Ada");
        form_->OnLastNameChange("Lovelace");
        form_->OnEmailChange("ada_l-1@mail.example.com");
        form_->OnCardNumberChange(kNumber);
        form_->OnCVCChange(kCVC);
        form_->OnDateChange("7/" + TwoDigits(ThisYear() + 1));
        form_->OnAddressChange("1 Main St");
    }
    // Submits and returns the notice label shown ("" when none).
    std::string SubmitNotice() {
        Label* label =
            Child(&Shop_Reporter::Instance->gameObject(), "Label")->GetComponent<Label>();
        label->text.clear();
        form_->OnSubmit();
        return label->text;
    }

    std::filesystem::path store_;
    Shop_CreditPage* form_ = nullptr;
    std::vector<std::map<std::string, std::string>> orders_;
};

TEST_F(ShopCardFormTest, TheExpiryDateIsStoredAsTwoDigitMonthAndFourDigitYear) {
    const int now = ThisYear();
    const std::string next = TwoDigits(now + 1);
    struct Case {
        std::string typed, month, year;
    } cases[] = {
        {"3/" + next, "03", std::to_string(now + 1)},
        {" 12 / " + next, "12", std::to_string(now + 1)},
        {"13/" + next, "", std::to_string(now + 1)},
        {"0/" + next, "", std::to_string(now + 1)},
        {"3-" + next, "", ""},
        {"", "", ""},
        {"3/" + std::to_string(now), "03", std::to_string(now)},
        {"3/" + TwoDigits(now + 10), "03", std::to_string(now + 10)},
        {"3/" + TwoDigits(now + 11), "03", ""},
        {"3/" + std::to_string(now - 1), "03", ""},
        {"3/ab", "03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        Prefs::SetString(Shop_CreditPage::kMonthKey, "xx");
        Prefs::SetString(Shop_CreditPage::kYearKey, "xx");
        form_->OnDateChange(c.typed);
        EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kMonthKey), c.month);
        EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kYearKey), c.year);
    }
    // More than two parts: the earlier date stays.
    form_->OnDateChange("3/" + next);
    form_->OnDateChange("3/2/" + next);
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kMonthKey), "03");
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kYearKey), std::to_string(now + 1));
}

TEST_F(ShopCardFormTest, SubmitReportsTheFirstProblemInOrderAndSendsNothing) {
    const std::string tooLate = "5/" + TwoDigits(ThisYear() + 11);
    struct Case {
        const char* name;
        std::function<void(Shop_CreditPage&, const std::string&)> handler;
        std::string value;
        const char* message;
    } cases[] = {
        {"no first name", &Shop_CreditPage::OnFirstNameChange, "", "Please enter your first name"},
        {"no last name", &Shop_CreditPage::OnLastNameChange, "", "Please enter your last name"},
        {"no e-mail", &Shop_CreditPage::OnEmailChange, "", "Please enter a valid email address"},
        {"no at", &Shop_CreditPage::OnEmailChange, "ada.example.com",
         "Please enter a valid email address"},
        {"long top domain", &Shop_CreditPage::OnEmailChange, "ada@example.museum",
         "Please enter a valid email address"},
        {"dot in the name", &Shop_CreditPage::OnEmailChange, "ada.l@example.com",
         "Please enter a valid email address"},
        {"no card", &Shop_CreditPage::OnCardNumberChange, "", "Please enter your card number"},
        {"15 digits", &Shop_CreditPage::OnCardNumberChange, "411111111111111",
         "Please enter your card number"},
        {"17 digits", &Shop_CreditPage::OnCardNumberChange, "41111111111111111",
         "Please enter your card number"},
        {"spaces", &Shop_CreditPage::OnCardNumberChange, "4111 1111 1111 1111",
         "Please enter your card number"},
        {"no CVC", &Shop_CreditPage::OnCVCChange, "", "Please enter your CVC"},
        {"4-digit CVC", &Shop_CreditPage::OnCVCChange, "1234", "Please enter your CVC"},
        {"letters in the CVC", &Shop_CreditPage::OnCVCChange, "12a", "Please enter your CVC"},
        {"no date", &Shop_CreditPage::OnDateChange, "", "Please enter your month"},
        {"bad month", &Shop_CreditPage::OnDateChange, "13/30", "Please enter your month"},
        {"no address", &Shop_CreditPage::OnAddressChange, "", "Please enter your address"},
        {"11 years ahead", &Shop_CreditPage::OnDateChange, tooLate, "Please enter a valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillValid();
        c.handler(*form_, c.value);
        EXPECT_FALSE(form_->HasSavedData());
        EXPECT_EQ(SubmitNotice(), std::string("Error: ") + c.message);
    }
    EXPECT_TRUE(orders_.empty());
    // A missing month is reported before a missing address.
    FillValid();
    form_->OnDateChange("");
    form_->OnAddressChange("");
    EXPECT_EQ(SubmitNotice(), "Error: Please enter your month");

    FillValid();
    EXPECT_EQ(SubmitNotice(), "");
    ASSERT_EQ(orders_.size(), 1u);
    const std::map<std::string, std::string> expected = {{"FirstName", "Ada"},
                                                         {"LastName", "Lovelace"},
                                                         {"Email", "ada_l-1@mail.example.com"},
                                                         {"CardNumber", kNumber},
                                                         {"CVC", kCVC},
                                                         {"Year", std::to_string(ThisYear() + 1)},
                                                         {"Month", "07"},
                                                         {"Address", "1 Main St"}};
    EXPECT_EQ(orders_[0], expected);
    std::vector<std::string> order;
    for (const auto& [key, value] : form_->GetSavedCreditCardData()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"FirstName", "LastName", "Email", "CardNumber",
                                               "CVC", "Year", "Month", "Address"}));
}

TEST_F(ShopCardFormTest, TheCardNumberAndCVCStayOutOfTheStoreAndTheLog) {
    FillValid();
    form_->OnSubmit();
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kFirstNameKey), "Ada");
    ASSERT_TRUE(Prefs::Save());
    const auto texts = StoredTexts(store_);
    EXPECT_FALSE(texts.empty());
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find(kNumber), std::string::npos) << t;
        EXPECT_FALSE(HoldsWord(t, kCVC)) << t;
    }
    EXPECT_FALSE(Prefs::HasKey(Shop_CreditPage::kNumberKey));
    EXPECT_FALSE(Prefs::HasKey(Shop_CreditPage::kCVCKey));
    // The log is checked when the test ends.
}

TEST_F(ShopCardFormTest, EveryOpeningStartsEmptyAndTypingStoresTheHolderFields) {
    // Typed through the desktop's text path into each input a tap focused.
    const std::vector<std::pair<const char*, std::string>> typed = {
        {"input_FirstName", "Ada"},    {"input_LastName", "Lovelace"},
        {"input_Email", "a@b.org"},    {"input_CardNumber", kNumber},
        {"input_CVC", kCVC},           {"input_Date", "7/" + TwoDigits(ThisYear() + 1)},
        {"input_Address", "1 Main St"}};
    for (const auto& [name, text] : typed) {
        ASSERT_TRUE(TapOnOverlay(name)) << name;
        ASSERT_TRUE(driver_.Type(text)) << name;
    }
    // A space typed into a field is text, not the notices' test key.
    engine_.input().PressKey(Input::Key::Space);
    ASSERT_TRUE(driver_.Type(" "));
    Run(0.1);
    EXPECT_NE(NoticeText(), "Success: Test");
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kAddressKey), "1 Main St ");
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kEmailKey), "a@b.org");
    EXPECT_EQ(Prefs::GetString(Shop_CreditPage::kMonthKey), "07");
    EXPECT_EQ(form_->GetSavedCreditCardData()[3].second, kNumber);
    EXPECT_FALSE(logs_.Lines("info").empty());

    // Back to the method page, then the card form again: an earlier attempt never carries over.
    ASSERT_TRUE(TapOnOverlay("btn_Back"));
    Run(0.4);
    EXPECT_FALSE(driver_.Type("x")) << "a field out of view still takes typing";
    EXPECT_EQ(form_->transform().localPosition.y, Shop_CreditPage::kHiddenY);
    ASSERT_TRUE(TapOnOverlay("Btn_Credit"));
    Run(0.4);
    EXPECT_EQ(form_->transform().localPosition.y, Shop_CreditPage::kShownY);
    EXPECT_FLOAT_EQ(form_->panel_Credit->alpha, 1);
    for (const auto& [name, text] : typed) {
        EXPECT_EQ(Child(&form_->gameObject(), name)->GetComponent<TextInput>()->text, "") << name;
    }
    for (const auto& [key, value] : form_->GetSavedCreditCardData()) EXPECT_EQ(value, "") << key;
    for (const char* key : {Shop_CreditPage::kFirstNameKey, Shop_CreditPage::kEmailKey,
                            Shop_CreditPage::kMonthKey, Shop_CreditPage::kYearKey})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(SubmitNotice(), "Error: Please enter your first name");

    // The overlay's close button hides the form with the overlay.
    ASSERT_TRUE(TapOnOverlay("CloseButton"));
    Run(0.6);
    EXPECT_FALSE(Overlay().isShow);
    EXPECT_EQ(form_->transform().localPosition.y, Shop_CreditPage::kHiddenY);
    EXPECT_FLOAT_EQ(form_->panel_Credit->alpha, 0);
}

TEST_F(ShopCardFormTest, TouchesOnTheFormNeverReachTheMethodPageBeneath) {
    std::vector<int> orders;
    PaymentHooks::initPayment = [&orders](int type) { orders.push_back(type); };
    // Around each method button, wherever the form leaves a gap between its own widgets.
    for (const char* name : {"Btn_Credit", "Btn_PayPal", "Btn_CashApp"}) {
        SCOPED_TRACE(name);
        const auto at = Driver::ScreenPointOf(*Child(&Overlay().gameObject(), name));
        ASSERT_TRUE(at);
        for (float dx : {-95.0f, 0.0f, 95.0f})
            for (float dy : {-30.0f, 0.0f, 30.0f}) driver_.TapAt({at->x + dx, at->y + dy});
    }
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(form_->transform().localPosition.y, Shop_CreditPage::kShownY);
}

TEST_F(ShopCardFormTest, CardFormForReview) {
    if (!std::getenv("HOLDLINE_TEST_SHOTS")) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder";
    Shot("card_form_empty");
    for (const auto& [name, text] : std::vector<std::pair<const char*, std::string>>{
             {"input_FirstName", "Ada"},
             {"input_LastName", "Lovelace"},
             {"input_Email", "ada@mail.org"},
             {"input_CardNumber", kNumber},
             {"input_CVC", "98"},
             {"input_Date", "7/" + TwoDigits(ThisYear() + 1)}}) {
        ASSERT_TRUE(TapOnOverlay(name));
        ASSERT_TRUE(driver_.Type(text));
    }
    Shot("card_form_typed");
    ASSERT_TRUE(TapOnOverlay("btn_Submit"));
    Run(0.4);
    Shot("card_form_notice");
}

}  // namespace
}  // namespace hl
