/*
 * Fills the shop panel with one card per catalogue record and sends a touched card's pack to the
 * payment overlay. Awake looks up the grid, the card prefab and each card's widgets; Start then
 * instantiates the cards and hands each its record through SetInfo. A card keeps the record's
 * address, not a copy, so the records in listProductData must stay where they are while cards
 * exist.
 */
#include "shop/ShopPanelController.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/Master.h"
#include "data/ProductDataController.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "shop/Shop_ChosingPage.h"
#include "shop/Shop_PaymentOverlay.h"

namespace hl {

// ---------------------------------------------------------------- card

void ProductController::Awake() {
    GameObject* root = &gameObject();
    iconTypeTexture = Master::GetChildComponent<Picture>(root, "IconType", "shop card");
    iconTexture = Master::GetChildComponent<Picture>(root, "Icon", "shop card");
    valueLabel = Master::GetChildComponent<Label>(root, "ValueLabel", "shop card");
    priceLabel = Master::GetChildComponent<Label>(root, "PriceLabel", "shop card");
}

void ProductController::SetInfo(const ProductData& record) {
    productData = &record;
    // A Type other than Gem or Star leaves the currency picture as it was.
    if (Picture* type = iconTypeTexture.Get()) {
        if (record.Type == "Gem")
            type->picture = "Textures/UI/gem_icon";
        else if (record.Type == "Star")
            type->picture = "Textures/UI/star_icon";
    }
    if (Picture* icon = iconTexture.Get()) icon->picture = ProductIconPath(record.ProductID);
    if (Label* value = valueLabel.Get()) value->text = std::to_string(record.Value);
    if (Label* price = priceLabel.Get()) price->text = PriceText(record.Price);
}

void ProductController::OnTouchIn() {
    // A card that SetInfo has not reached has no pack to sell, so its touch does nothing.
    if (!productData) return;
    if (Shop_PaymentOverlay* overlay = Shop_PaymentOverlay::Instance.Get())
        overlay->OpenPayment(*productData);
    else
        spdlog::error("shop card '{}': no payment overlay in this scene", productData->ProductID);
}

bool ProductController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    OnTouchIn();
    return true;
}

// ---------------------------------------------------------------- panel

void ShopPanelController::AssignObject() {
    if (isAssign) return;
    // Raised before the lookups, so a later call does not repeat them even if one of them failed.
    isAssign = true;
    spdlog::debug("Assign Shop Panel");
    productListPanel = Ref<GameObject>(Master::GetChildByName(&gameObject(), "Products"));
    if (!productListPanel) spdlog::error("shop panel: no 'Products' grid below the panel");
    pf_product = Master::GetGameObjectInPrefabs("UI/Product");
}

void ShopPanelController::SetProductList() {
    GameObject* list = productListPanel.Get();
    ProductDataController* products = Master::ProductData.Get();
    // A catalogue that could not be read leaves the board empty: say so rather than show nothing.
    if (GameObject* empty = Master::GetChildByName(&gameObject(), "EmptyNotice"))
        empty->SetActive(!products || products->listProductData.empty());
    // Tested after the notice is set, so the notice is right even when the grid or the prefab is
    // missing.
    if (!list || !products || !pf_product) return;
    Engine& engine = Engine::Get();
    for (const ProductData& record : products->listProductData) {
        GameObject* card = engine.Instantiate(pf_product, list);
        // Cards made so far stay and are still laid out below.
        if (!card) break;
        if (auto* controller = card->GetComponent<ProductController>()) controller->SetInfo(record);
    }
    // Laid out once, after the last card is in the grid.
    if (Grid* grid = list->GetComponent<Grid>()) grid->Reposition();
}

bool ShopPanelController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnOpen") return false;
    OnOpen();
    return true;
}

}  // namespace hl
