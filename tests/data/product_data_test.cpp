/*
 * Checks how ProductDataController loads the product document, finds records and copes with odd or
 * broken input. Most tests build a document from ProductXml and Catalogue and pass it to Make,
 * which writes it into scratch resources before creating the controller that reads it. Master
 * keeps a reference to the first controller, so it has to be reset before another one can take its
 * place. The final test works without the fixture and checks the shipped catalogue for consistent
 * types, unique identifiers and sensible pricing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Master.h"
#include "data/ProductDataController.h"
#include "platform/scene/Engine.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

// Price and the consumable flag are passed as text, so tests can write forms that a number or bool
// could not express, such as " 5 ", "cheap" or "0".
std::string ProductXml(const std::string& id, const std::string& type, int value,
                       const std::string& price, const std::string& consumable = "true") {
    return "<Product><ProductID>" + id + "</ProductID><ProductSKU>sku." + id +
           "</ProductSKU><IsConsumable>" + consumable + "</IsConsumable><Type>" + type +
           "</Type><Value>" + std::to_string(value) + "</Value><Price>" + price +
           "</Price></Product>";
}

std::string Catalogue(const std::string& products) {
    return "<ProductsCollection><Products>" + products + "</Products></ProductsCollection>";
}

class ProductDataTest : public ::testing::Test {
  protected:
    ProductDataTest() { Master::ResetForTests(); }
    ~ProductDataTest() override { Master::ResetForTests(); }

    // The document has to be written first, because the component loads it while it is being
    // added.
    ProductDataController* Make(const std::string& document) {
        scratch_.dir.Write("Data/Products/ProductsData.xml", document);
        return engine_.CreateObject("Products")->AddComponent<ProductDataController>();
    }

    // Declared before the engine and therefore destroyed after it, so the scratch resources
    // outlast the controllers.
    test::ScratchResources scratch_;
    Engine engine_;
};

TEST_F(ProductDataTest, LoadsWhenCreatedReadsEveryFieldAndTheFirstCopyStays) {
    // The third record repeats the first identifier with another value, and the second has spaces
    // around its price and "0" as its flag.
    ProductDataController* products = Make(Catalogue(ProductXml("Gem_A", "Gem", 40, "0.99") +
                                                     ProductXml("Star_B", "Star", 500, " 5 ", "0") +
                                                     ProductXml("Gem_A", "Gem", 99, "1.5")));
    EXPECT_EQ(Master::ProductData.Get(), products);
    ASSERT_EQ(products->listProductData.size(), 3u);
    ASSERT_TRUE(products->productDataCollection);
    EXPECT_EQ(products->listProductData, products->productDataCollection->ListProductsData);
    const ProductData& star = products->listProductData[1];
    // Shows that " 5 " is read as 5 and "0" as false.
    EXPECT_EQ(star, (ProductData{"Star_B", "sku.Star_B", false, "Star", 500, 5.0f}));
    EXPECT_EQ(products->listProductData[0].Price, 0.99f);
    EXPECT_TRUE(products->listProductData[0].IsConsumable);

    // First match in document order, exact and case-sensitive.
    EXPECT_EQ(products->GetProductDataByID("Gem_A"), &products->listProductData[0]);
    EXPECT_EQ(products->GetProductDataByID("gem_a"), nullptr);
    EXPECT_EQ(products->GetProductDataByID(""), nullptr);

    products->LoadProductData();
    // Loading replaces the list; appending would give 6 records.
    EXPECT_EQ(products->listProductData.size(), 3u) << "a reload never duplicates records";

    Ref<GameObject> second(engine_.CreateObject("Products 2"));
    second->AddComponent<ProductDataController>();
    // The destruction is complete after this frame, and the reference then reads empty.
    engine_.Tick(test::kFrame);
    EXPECT_FALSE(second) << "a later copy destroys its own object";
    EXPECT_EQ(Master::ProductData.Get(), products);
    EXPECT_EQ(products->listProductData.size(), 3u);
}

TEST_F(ProductDataTest, AnEmptyOrUnreadableDocumentLeavesTheCatalogueEmpty) {
    struct Case {
        const char* name;
        std::string document;
        size_t errors;
    };
    const Case cases[] = {
        {"no products", Catalogue(""), 0},
        {"wrong root", "<Products><Products/></Products>", 1},
        {"not a number", Catalogue(ProductXml("Gem_A", "Gem", 1, "cheap")), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Controllers from earlier rounds still live in the engine. Without the reset the new one
        // would count as a later copy and destroy its own object.
        Master::ResetForTests();
        // Started before the controller is made, because loading is what logs the errors.
        test::LogCapture log;
        ProductDataController* products = Make(c.document);
        EXPECT_TRUE(products->listProductData.empty());
        EXPECT_EQ(products->GetProductDataByID("Gem_A"), nullptr);
        EXPECT_EQ(log.Lines("error").size(), c.errors);
    }
}

TEST_F(ProductDataTest, AnOddTypeIsKeptAsItIs) {
    ProductDataController* products = Make(Catalogue(ProductXml("Coin_A", "gem", 10, "1")));
    ASSERT_EQ(products->listProductData.size(), 1u);
    // The lower-case type is neither rejected nor turned into "Gem", so code that compares types
    // has to expect such values.
    EXPECT_EQ(products->listProductData[0].Type, "gem");
}

TEST(ShippedProducts, SellGemAndStarPacksAtRisingPricesWithBetterValueForBiggerPacks) {
    Master::ResetForTests();
    Engine engine;
    auto* products = engine.CreateObject("Products")->AddComponent<ProductDataController>();
    // Points into the controller's list, which must not be reloaded while these pointers are in
    // use.
    std::map<std::string, std::vector<const ProductData*>> byType;
    std::set<std::string> ids;
    for (const ProductData& p : products->listProductData) {
        SCOPED_TRACE(p.ProductID);
        EXPECT_TRUE(p.Type == "Gem" || p.Type == "Star");
        EXPECT_NE(p.ProductID.find(p.Type), std::string::npos) << "the grant reads the type here";
        EXPECT_TRUE(ids.insert(p.ProductID).second) << "identifiers are unique";
        EXPECT_TRUE(p.IsConsumable);
        EXPECT_GT(p.Value, 0);
        EXPECT_GT(p.Price, 0.0f);
        EXPECT_LT(p.Price, 100.0f);
        byType[p.Type].push_back(&p);
    }
    // The types were checked above, so two groups mean that both gems and stars are on sale.
    ASSERT_EQ(byType.size(), 2u);
    for (const auto& [type, packs] : byType) {
        ASSERT_GE(packs.size(), 2u) << type;
        // Compares each pack with the one before it in document order, so the document itself must
        // list packs from cheap to expensive.
        for (size_t i = 1; i < packs.size(); ++i) {
            SCOPED_TRACE(packs[i]->ProductID);
            EXPECT_GT(packs[i]->Price, packs[i - 1]->Price);
            // The amount per unit of price must rise as well: after 40 for 0.99, about 40.4 per
            // unit, a pack at 5 would need more than 202.
            EXPECT_GT(packs[i]->Value / packs[i]->Price, packs[i - 1]->Value / packs[i - 1]->Price);
        }
    }
    // There is no fixture to do this, and the engine is still alive at this point.
    Master::ResetForTests();
}

}  // namespace
}  // namespace hl
