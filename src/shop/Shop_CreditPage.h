#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Button;
class Panel;
class TextInput;

// The card details form, the overlay's second page. The holder's fields are written to the
// store as they are typed; the card number and the security code stay in this object's memory
// only, and neither is ever stored or logged.
class Shop_CreditPage : public Component {
  public:
    // Store keys of the holder's fields. The number and CVC keys are never written; a clear
    // removes them in case an older build left them behind.
    static constexpr const char* kFirstNameKey = "CreditCard_FirstName";
    static constexpr const char* kLastNameKey = "CreditCard_LastName";
    static constexpr const char* kEmailKey = "CreditCard_Email";
    static constexpr const char* kNumberKey = "CreditCard_Number";
    static constexpr const char* kCVCKey = "CreditCard_CVC";
    static constexpr const char* kYearKey = "CreditCard_Year";
    static constexpr const char* kMonthKey = "CreditCard_Month";
    static constexpr const char* kAddressKey = "CreditCard_Address";

    // Local heights in the overlay: on screen, and off screen above it.
    static constexpr float kShownY = 7;
    static constexpr float kHiddenY = 707;
    static constexpr float kSlide = 0.3f;

    // The form's entries for the payment client, in a fixed order.
    using CardData = std::vector<std::pair<std::string, std::string>>;

    Ref<TextInput> input_FirstName, input_LastName, input_Email, input_CardNumber, input_CVC,
        input_Date, input_Address;
    Ref<Button> btn_Submit;
    Ref<Button> btn_Back;  // back to the method page
    Ref<Panel> panel_Credit;

    void OnFirstNameChange(const std::string& text);
    void OnLastNameChange(const std::string& text);
    void OnEmailChange(const std::string& text);
    void OnCardNumberChange(const std::string& text) { cardNumber_ = text; }
    void OnCVCChange(const std::string& text) { cvc_ = text; }
    void OnDateChange(const std::string& text);
    void OnAddressChange(const std::string& text);

    void ShowPage();
    void HidePage();
    void ClearSavedData();
    void LoadSavedData();
    // Stores the expiry month (01-12) and four-digit year read from "MM/YY"; a year before
    // the current local year or more than ten after it is stored empty.
    static void ParseAndSaveDate(const std::string& dateValue);
    // Checks the entries in order; the first problem is shown as an error notice.
    bool HasSavedData() const;
    CardData GetSavedCreditCardData() const;
    void OnSubmit();

    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<TextInput*> Inputs() const;

    std::string cardNumber_;
    std::string cvc_;
};

}  // namespace hl
