#include "shop/Shop_ChosingPage.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "core/Master.h"
#include "platform/ui/Widgets.h"
#include "shop/PaymentHooks.h"

namespace hl {

namespace {

template <class T>
Ref<T> Part(GameObject* root, const char* name) {
    GameObject* part = Master::GetChildByName(root, name);
    T* component = part ? part->GetComponent<T>() : nullptr;
    if (!component) spdlog::error("payment method page: no '{}' with its widget", name);
    return Ref<T>(component);
}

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
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(price));
    return std::string("$") + buffer;
}

std::string ProductIconPath(const std::string& productID) {
    return "Textures/UI/Menu/ProductsIcon/" + productID;
}

void Shop_ChosingPage::Awake() {
    GameObject* root = &gameObject();
    btn_Credit = Part<Button>(root, "Btn_Credit");
    btn_PayPal = Part<Button>(root, "Btn_PayPal");
    btn_CashApp = Part<Button>(root, "Btn_CashApp");
    Current_Gem = Part<Label>(root, "Current_Gem");
    Current_Star = Part<Label>(root, "Current_Star");
    Current_Price = Part<Label>(root, "Current_Price");
    Icon = Part<Picture>(root, "Icon");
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
