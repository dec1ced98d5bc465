#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProductData.h"
#include "platform/purchasing/Purchasing.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// One entry of the grant list: what one purchase of that product identifier grants.
struct IAPProduct {
    std::string prodID;
    int32_t prodValue = 0;
};

// The device store's purchases and the one place where a bought pack becomes gems or stars. The
// first manager survives scene loads under the name "IAPManagerInstance"; a later one removes its
// own object. The web payment client grants through ProcessPurchase(ProductData).
class IAPManager : public Component, public PurchasingService::Listener {
  public:
    static constexpr const char* kInstanceName = "IAPManagerInstance";
    static constexpr const char* kSceneName = "IAPManager";
    // Shown when a store purchase is asked for where the platform has no store.
    static constexpr const char* kNotAvailable = "Store purchases are not available";

    static inline Ref<IAPManager> instance;

    std::vector<IAPProduct> prod;
    // The store service; the platform's own unless a test installed another before Start.
    std::unique_ptr<PurchasingService> service;
    bool isInitialized = false;  // the store controller is present

    void Awake() override;
    void Start() override;

    void InitializePurchasing();
    // Starts a store purchase; without a store (never initialised) it is logged and the player
    // is told with an error notice.
    void BuyIAP(const std::string& product);
    // Grant entry for the web payment client.
    void ProcessPurchase(const ProductData& product);
    // Adds every matching entry's amount: gems when `id` contains "Gem", stars when it contains
    // "Star".
    void Grant(std::string_view id);

    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason, const std::string& message) override;
    void OnPurchaseComplete(const std::string& productId) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason,
                          const std::string& message) override;
};

}  // namespace hl
