#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "data/ProductData.h"
#include "platform/scene/GameObject.h"

namespace hl {

// The catalogue of the shop's currency packs. Persistent: the first copy publishes itself in
// Master::ProductData and survives scene loads, later copies destroy their objects; every copy
// loads when created. Users keep pointers to records of listProductData and never change them;
// a reload replaces the records.
class ProductDataController : public Component {
  public:
    static constexpr std::string_view kResourcePath = "Data/Products/ProductsData";

    // The collection last read; unset when the document could not be read.
    std::optional<ProductDataCollection> productDataCollection;
    // The packs in document order, as the shop lists them; empty while the catalogue is.
    std::vector<ProductData> listProductData;

    void Awake() override;

    // Empties the list, then reads the document into it.
    void LoadProductData();
    // The first pack whose ProductID equals `id` exactly; null when none.
    const ProductData* GetProductDataByID(std::string_view id) const;
};

}  // namespace hl
