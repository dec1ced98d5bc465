/*
 * Collects the card details, checks them and hands them to the payment client. Each edit goes
 * through a change handler: the holder's fields and the expiry date land in Prefs, the number and
 * the security code in members. Submitting reads those copies, not the input widgets, so a field
 * counts only once its handler has run. The form is opened and closed through two hooks in
 * PaymentHooks, which Awake installs and OnDestroy removes.
 */
#include "shop/Shop_CreditPage.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <map>
#include <optional>
#include <regex>

#include "core/Master.h"
#include "platform/animation/Tween.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "shop/PaymentHooks.h"
#include "shop/Shop_Reporter.h"

namespace hl {

namespace {

// The form that installed the screen hooks; only it clears them.
Shop_CreditPage* gHookOwner = nullptr;

// Binds one field to one member handler, which receives the field's whole text after a change. The
// closure holds a plain pointer to the page, so it must not run once the page is gone.
void Watch(const Ref<TextInput>& input, void (Shop_CreditPage::*handler)(const std::string&),
           Shop_CreditPage* page) {
    if (TextInput* t = input.Get())
        t->onChange = [page, handler](TextInput& changed) { (page->*handler)(changed.text); };
}

// Narrows the half-open range from b to e, so text made only of blanks gives an empty string. The
// casts matter because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A whole number with an optional sign that fits 32 bits; anything else is none.
std::optional<int> ReadInt(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    // Covers both the empty string and a lone sign.
    if (i == s.size()) return std::nullopt;
    long long value = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        value = value * 10 + (s[k] - '0');
        // Checked at every digit, so a long run of digits stops before it can overflow the sum.
        // The extra one lets 2147483648 through for the moment, because with a minus sign it is a
        // valid int; without one the range test below refuses it.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (s[0] == '-') value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

int CurrentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 means 2025.
    return local.tm_year + 1900;
}

// Both parts are always written together. A part that could not be read is stored empty, which
// replaces an earlier good value and makes HasSavedData refuse the form.
void StoreDate(const std::string& month, const std::string& year) {
    Prefs::SetString(Shop_CreditPage::kMonthKey, month);
    Prefs::SetString(Shop_CreditPage::kYearKey, year);
    Prefs::Save();
}

void StoreField(const char* key, const std::string& text, const char* logName) {
    Prefs::SetString(key, text);
    Prefs::Save();
    spdlog::info("{} saved: {}", logName, text);
}

// Returns false so that a check can show its notice and end in a single return statement.
bool Fail(const char* message) {
    Shop_Reporter::Report(message, Shop_Reporter::kError);
    return false;
}

}  // namespace

void Shop_CreditPage::Awake() {
    GameObject* root = &gameObject();
    panel_Credit = Ref<Panel>(root->GetComponent<Panel>());
    if (!panel_Credit) spdlog::error("card form: no panel on '{}'", root->name);
    // The form waits above the screen and is moved into view, so it must start at the hidden
    // height.
    transform().localPosition = {0, kHiddenY, 0};
    input_FirstName = Master::GetChildComponent<TextInput>(root, "input_FirstName", "card form");
    input_LastName = Master::GetChildComponent<TextInput>(root, "input_LastName", "card form");
    input_Email = Master::GetChildComponent<TextInput>(root, "input_Email", "card form");
    input_CardNumber = Master::GetChildComponent<TextInput>(root, "input_CardNumber", "card form");
    input_CVC = Master::GetChildComponent<TextInput>(root, "input_CVC", "card form");
    input_Date = Master::GetChildComponent<TextInput>(root, "input_Date", "card form");
    input_Address = Master::GetChildComponent<TextInput>(root, "input_Address", "card form");
    btn_Submit = Master::GetChildComponent<Button>(root, "btn_Submit", "card form");
    btn_Back = Master::GetChildComponent<Button>(root, "btn_Back", "card form");
    if (Button* b = btn_Submit.Get()) b->onClick = [this](Button&) { OnSubmit(); };
    if (Button* b = btn_Back.Get()) b->onClick = [this](Button&) { HidePage(); };
    Watch(input_FirstName, &Shop_CreditPage::OnFirstNameChange, this);
    Watch(input_LastName, &Shop_CreditPage::OnLastNameChange, this);
    Watch(input_Email, &Shop_CreditPage::OnEmailChange, this);
    Watch(input_CardNumber, &Shop_CreditPage::OnCardNumberChange, this);
    Watch(input_CVC, &Shop_CreditPage::OnCVCChange, this);
    Watch(input_Date, &Shop_CreditPage::OnDateChange, this);
    Watch(input_Address, &Shop_CreditPage::OnAddressChange, this);

    // The newest form takes the hooks over from any earlier one.
    gHookOwner = this;
    PaymentHooks::showCardForm = [this] { ShowPage(); };
    PaymentHooks::hideCardForm = [this] { HidePage(); };
}

void Shop_CreditPage::OnDestroy() {
    // If another form has taken the hooks since, they are its own and must stay. Otherwise they
    // have to go, because they capture this object.
    if (gHookOwner != this) return;
    gHookOwner = nullptr;
    PaymentHooks::showCardForm = nullptr;
    PaymentHooks::hideCardForm = nullptr;
}

// Fields that were not found are left out, so callers can use each pointer without a test.
std::vector<TextInput*> Shop_CreditPage::Inputs() const {
    std::vector<TextInput*> all;
    for (const Ref<TextInput>* r : {&input_FirstName, &input_LastName, &input_Email,
                                    &input_CardNumber, &input_CVC, &input_Date, &input_Address})
        if (TextInput* t = r->Get()) all.push_back(t);
    return all;
}

void Shop_CreditPage::OnFirstNameChange(const std::string& text) {
    StoreField(kFirstNameKey, text, "FirstName");
}
void Shop_CreditPage::OnLastNameChange(const std::string& text) {
    StoreField(kLastNameKey, text, "LastName");
}
void Shop_CreditPage::OnEmailChange(const std::string& text) {
    StoreField(kEmailKey, text, "Email");
}
void Shop_CreditPage::OnAddressChange(const std::string& text) {
    StoreField(kAddressKey, text, "Address");
}

// Runs on unfinished text too. Typing 04/27 first stores an empty date, then month 04 once the
// slash is there; 04/2 reads as the year 2002 and is stored empty, and only the last digit gives
// 2027.
void Shop_CreditPage::OnDateChange(const std::string& text) {
    spdlog::info("Date saved: {}", text);
    ParseAndSaveDate(text);
}

void Shop_CreditPage::ShowPage() {
    // Each opening starts blank, so the entries of an earlier attempt cannot pass the checks
    // unseen.
    ClearSavedData();
    if (Panel* p = panel_Credit.Get()) Tween::Fade(p, 1, kSlide).SetRealTime();
    Tween::LocalMoveY(&gameObject(), kShownY, kSlide).SetRealTime();
}

void Shop_CreditPage::HidePage() {
    // Typing must not reach a field that has slid out of view.
    for (TextInput* t : Inputs()) t->Unfocus();
    if (Panel* p = panel_Credit.Get()) Tween::Fade(p, 0, kSlide).SetRealTime();
    Tween::LocalMoveY(&gameObject(), kHiddenY, kSlide).SetRealTime();
}

void Shop_CreditPage::ClearSavedData() {
    for (const char* key : {kFirstNameKey, kLastNameKey, kEmailKey, kNumberKey, kCVCKey, kYearKey,
                            kMonthKey, kAddressKey})
        Prefs::DeleteKey(key);
    Prefs::Save();
    // These two live outside the store and need clearing of their own.
    cardNumber_.clear();
    cvc_.clear();
    // Assigned directly: the change handlers would write the removed keys back.
    for (TextInput* t : Inputs()) t->text.clear();
    spdlog::info("Credit card data cleared");
}

void Shop_CreditPage::LoadSavedData() {
    auto fill = [](const Ref<TextInput>& input, const char* key) {
        if (TextInput* t = input.Get()) t->text = Prefs::GetString(key);
    };
    fill(input_FirstName, kFirstNameKey);
    fill(input_LastName, kLastNameKey);
    fill(input_Email, kEmailKey);
    fill(input_Address, kAddressKey);
    TextInput* date = input_Date.Get();
    if (!date) return;
    if (Prefs::HasKey(kMonthKey) && Prefs::HasKey(kYearKey)) {
        std::string year = Prefs::GetString(kYearKey);
        // The store holds four digits while the field shows two: month 04 and year 2027 appear as
        // 04/27.
        if (year.size() == 4) year = year.substr(2);
        date->text = Prefs::GetString(kMonthKey) + "/" + year;
    } else {
        date->text.clear();
    }
}

void Shop_CreditPage::ParseAndSaveDate(const std::string& dateValue) {
    if (dateValue.empty()) return StoreDate("", "");
    std::string text;
    for (char c : dateValue)
        if (c != ' ') text += c;
    const size_t slash = text.find('/');
    // Without a slash there is no telling month from year, so both are stored empty.
    if (slash == std::string::npos) return StoreDate("", "");
    if (text.find('/', slash + 1) != std::string::npos) return;  // not exactly two parts

    std::string month;
    // 4 and 04 both become 04; 0, 13 or a word leaves the month empty.
    if (const auto m = ReadInt(Trim(text.substr(0, slash))); m && *m >= 1 && *m <= 12)
        month = (*m < 10 ? "0" : "") + std::to_string(*m);

    std::string year;
    if (auto y = ReadInt(Trim(text.substr(slash + 1)))) {
        // Only numbers below 100 are taken as short years: 27 becomes 2027, while 2027 stays as
        // typed. A negative number such as -1 becomes 1999 and falls to the range test.
        long long full = *y < 100 ? *y + 2000LL : *y;
        const int now = CurrentLocalYear();
        // Both ends count: in 2025 the years 2025 to 2035 are accepted.
        if (full >= now && full <= now + 10) year = std::to_string(full);
    }
    StoreDate(month, year);
}

// The holder's fields are read from the store and the number and code from memory, matching where
// the handlers put them. It stops at the first failure, so the player sees one notice at a time.
bool Shop_CreditPage::HasSavedData() const {
    // \w is a letter, digit or underscore, as in ECMAScript.
    static const std::regex kEmail(R"(^[\w-]+@([\w-]+\.)+[\w-]{2,4}$)");
    // Digits only: a number typed in groups with spaces or dashes is refused.
    static const std::regex kNumber("^[0-9]{16}$");
    static const std::regex kCVC("^[0-9]{3}$");
    const std::string email = Prefs::GetString(kEmailKey);
    if (Prefs::GetString(kFirstNameKey).empty()) return Fail("Please enter your first name");
    if (Prefs::GetString(kLastNameKey).empty()) return Fail("Please enter your last name");
    if (email.empty() || !std::regex_match(email, kEmail))
        return Fail("Please enter a valid email address");
    if (cardNumber_.empty() || !std::regex_match(cardNumber_, kNumber))
        return Fail("Please enter your card number");
    if (cvc_.empty() || !std::regex_match(cvc_, kCVC)) return Fail("Please enter your CVC");
    if (Prefs::GetString(kMonthKey).empty()) return Fail("Please enter your month");
    if (Prefs::GetString(kAddressKey).empty()) return Fail("Please enter your address");
    // This is where a year outside the accepted range is reported: 04/12 stores month 04 with an
    // empty year, passes the month check above and fails here.
    if (Prefs::GetString(kYearKey).empty() || Prefs::GetString(kMonthKey).empty())
        return Fail("Please enter a valid date");
    return true;
}

Shop_CreditPage::CardData Shop_CreditPage::GetSavedCreditCardData() const {
    // The payment manager looks these names up when it builds a card order. A name it does not
    // find is sent as an empty string, so renaming one means changing both places.
    return {{"FirstName", Prefs::GetString(kFirstNameKey)},
            {"LastName", Prefs::GetString(kLastNameKey)},
            {"Email", Prefs::GetString(kEmailKey)},
            {"CardNumber", cardNumber_},
            {"CVC", cvc_},
            {"Year", Prefs::GetString(kYearKey)},
            {"Month", Prefs::GetString(kMonthKey)},
            {"Address", Prefs::GetString(kAddressKey)}};
}

void Shop_CreditPage::OnSubmit() {
    spdlog::info("OnSubmit");
    if (!HasSavedData()) {
        spdlog::info("NoSavedData");
        return;
    }
    spdlog::info("HasSavedData");
    // The hook is empty when no payment manager has installed its screens.
    if (!PaymentHooks::initCardPayment) {
        spdlog::error("card payment: no payment client in this scene");
        return;
    }
    const CardData data = GetSavedCreditCardData();
    // The map gives lookup by name; the names are all different, so no entry is lost.
    PaymentHooks::initCardPayment(std::map<std::string, std::string>(data.begin(), data.end()));
}

}  // namespace hl
