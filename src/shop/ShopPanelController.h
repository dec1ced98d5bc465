#pragma once
#include "data/ProductData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Grid;
class Label;
class Picture;

// One shop card: the pack's picture, currency icon, amount and price. A touch opens the payment
// overlay for the card's pack.
class ProductController : public Component {
  public:
    const ProductData* productData = nullptr;  // a catalogue record, never changed
    Ref<Picture> iconTypeTexture;              // "IconType"
    Ref<Picture> iconTexture;                  // "Icon"
    Ref<Label> valueLabel;                     // "ValueLabel"
    Ref<Label> priceLabel;                     // "PriceLabel"

    void SetInfo(const ProductData& record);
    void OnTouchIn();

    void Awake() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// The shop panel of the main menu: one card per pack of the catalogue under "Products", built
// once after the panel's first frame.
class ShopPanelController : public Component {
  public:
    Ref<GameObject> productListPanel;  // "Products", a grid
    TemplatePtr pf_product;            // "Prefabs/UI/Product"
    bool isAssign = false;

    void AssignObject();
    void SetProductList();
    void OnOpen() {}

    void Awake() override { AssignObject(); }
    void Start() override { SetProductList(); }
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
