#pragma once
#include <string>

#include "data/ProductData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Button;
class Label;
class Picture;

// "$" followed by the price in the general number format: up to seven significant digits, no
// trailing zeros ($4.99, $5).
std::string PriceText(float price);
// The pack's picture resource.
std::string ProductIconPath(const std::string& productID);

// The overlay's first page: the pack being bought and the three payment methods.
class Shop_ChosingPage : public Component {
  public:
    static constexpr int kPayPal = 3;
    static constexpr int kCashApp = 6;

    Ref<Button> btn_Credit;   // "Btn_Credit"
    Ref<Button> btn_PayPal;   // "Btn_PayPal"
    Ref<Button> btn_CashApp;  // "Btn_CashApp"
    Ref<Label> Current_Gem;   // "Current_Gem": its parent is the gem row
    Ref<Label> Current_Star;  // "Current_Star": its parent is the star row
    Ref<Label> Current_Price;
    Ref<Picture> Icon;

    void OnCreditClick();
    void OnPayPalClick();
    void OnCashAppClick();
    void UpdateGem(const ProductData& Data);

    void Awake() override;
};

}  // namespace hl
