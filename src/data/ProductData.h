#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/XmlRecord.h"

namespace hl {

// Records of the product document "Data/Products/ProductsData", fields in document order.

// One currency pack of the shop.
struct ProductData {
    // Names the pack's picture and is matched against the store's products; the grant needs it to
    // contain "Gem" or "Star".
    std::string ProductID;
    std::string ProductSKU;     // kept, read by nothing
    bool IsConsumable = false;  // kept, read by nothing: every pack is a consumable
    std::string Type;           // "Gem" or "Star" (exactly); anything else shows no currency
    int32_t Value = 0;          // currency in the pack
    float Price = 0;            // US dollars

    static auto Fields() {
        return std::make_tuple(xml::Field("ProductID", &ProductData::ProductID),
                               xml::Field("ProductSKU", &ProductData::ProductSKU),
                               xml::Field("IsConsumable", &ProductData::IsConsumable),
                               xml::Field("Type", &ProductData::Type),
                               xml::Field("Value", &ProductData::Value),
                               xml::Field("Price", &ProductData::Price));
    }
    bool operator==(const ProductData&) const = default;
};

struct ProductDataCollection {
    std::vector<ProductData> ListProductsData;

    static constexpr const char* kRootName = "ProductsCollection";

    static auto Fields() {
        return std::make_tuple(xml::List(
            "ListProductsData", &ProductDataCollection::ListProductsData, "Products", "Product"));
    }
    bool operator==(const ProductDataCollection&) const = default;
};

}  // namespace hl
