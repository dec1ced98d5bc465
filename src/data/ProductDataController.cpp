#include "data/ProductDataController.h"

#include <algorithm>

#include "core/Master.h"
#include "data/CatalogueLoader.h"

namespace hl {

void ProductDataController::Awake() {
    // A later copy gives way to the first, yet still reads the document once, as every copy does.
    registry::PublishPersistentFirstWins(Master::ProductData, this);
    LoadProductData();
}

void ProductDataController::LoadProductData() {
    listProductData.clear();
    if (!LoadCatalogue(kResourcePath, ProductDataCollection::kRootName, productDataCollection)) {
        return;
    }
    listProductData = productDataCollection->ListProductsData;
}

const ProductData* ProductDataController::GetProductDataByID(std::string_view id) const {
    auto it = std::find_if(listProductData.begin(), listProductData.end(),
                           [&](const ProductData& p) { return p.ProductID == id; });
    return it == listProductData.end() ? nullptr : &*it;
}

}  // namespace hl
