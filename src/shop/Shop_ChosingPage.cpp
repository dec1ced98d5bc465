/*
 * Shows the pack being bought and passes the chosen payment method on through PaymentHooks. The
 * buttons, wired in Awake, either open the card form or start an order with a method number. The
 * hooks are filled by other components, so each is tested before the call and a missing one is
 * only logged.
 */
#include "shop/Shop_ChosingPage.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "core/Master.h"
#include "platform/ui/Widgets.h"
#include "shop/PaymentHooks.h"

namespace hl {

namespace {

// Switches the label's parent, so that everything in the row goes with the number. An unset label
// or one without a parent is skipped.
void SetRowActive(const Ref<Label>& label, bool active) {
    Label* l = label.Get();
    Transform* row = l ? l->transform().parent() : nullptr;
    if (row) row->gameObject().SetActive(active);
}

void StartOrder(int type) {
    if (PaymentHooks::initPayment)
        PaymentHooks::initPayment(type);
    else
        spdlog::error("payment order of type {}: no payment client in this scene", type);
}

}  // namespace

std::string PriceText(float price) {
    char buffer[32];
    // The float 4.99 widens to about 4.98999977; seven digits round that back to 4.99, where
    // std::to_string would print 4.990000. The longest results, with sign and exponent, stay far
    // below 32 characters.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(price));
    return std::string("$") + buffer;
}

std::string ProductIconPath(const std::string& productID) {
    return "Textures/UI/Menu/ProductsIcon/" + productID;
}

void Shop_ChosingPage::Awake() {
    GameObject* root = &gameObject();
    btn_Credit = Master::GetChildComponent<Button>(root, "Btn_Credit", "payment method page");
    btn_PayPal = Master::GetChildComponent<Button>(root, "Btn_PayPal", "payment method page");
    btn_CashApp = Master::GetChildComponent<Button>(root, "Btn_CashApp", "payment method page");
    Current_Gem = Master::GetChildComponent<Label>(root, "Current_Gem", "payment method page");
    Current_Star = Master::GetChildComponent<Label>(root, "Current_Star", "payment method page");
    Current_Price = Master::GetChildComponent<Label>(root, "Current_Price", "payment method page");
    Icon = Master::GetChildComponent<Picture>(root, "Icon", "payment method page");
    if (Button* b = btn_Credit.Get()) b->onClick = [this](Button&) { OnCreditClick(); };
    if (Button* b = btn_PayPal.Get()) b->onClick = [this](Button&) { OnPayPalClick(); };
    if (Button* b = btn_CashApp.Get()) b->onClick = [this](Button&) { OnCashAppClick(); };
}

void Shop_ChosingPage::OnCreditClick() {
    if (PaymentHooks::showCardForm)
        PaymentHooks::showCardForm();
    else
        spdlog::error("card payment: no card form in this scene");
}

void Shop_ChosingPage::OnPayPalClick() { StartOrder(kPayPal); }

void Shop_ChosingPage::OnCashAppClick() { StartOrder(kCashApp); }

void Shop_ChosingPage::UpdateGem(const ProductData& Data) {
    // The page is reused from pack to pack, so each known type hides the other row as well as
    // showing its own. An unknown type leaves both rows as the previous pack set them, while price
    // and picture are still updated.
    if (Data.Type == "Gem") {
        SetRowActive(Current_Star, false);
        SetRowActive(Current_Gem, true);
        if (Label* l = Current_Gem.Get()) l->text = std::to_string(Data.Value);
    } else if (Data.Type == "Star") {
        SetRowActive(Current_Gem, false);
        SetRowActive(Current_Star, true);
        if (Label* l = Current_Star.Get()) l->text = std::to_string(Data.Value);
    }
    if (Label* l = Current_Price.Get()) l->text = PriceText(Data.Price);
    if (Picture* p = Icon.Get()) p->picture = ProductIconPath(Data.ProductID);
}

}  // namespace hl
