#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hl {

// The device store's purchasing service for consumable products. The game registers its packs,
// waits for the initialisation to succeed or fail, then may start purchases; every outcome comes
// back through the listener on the main loop.
class PurchasingService {
  public:
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnInitialized() = 0;
        // `reason` is the service's reason name ("PurchasingUnavailable", ...).
        virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
        virtual void OnPurchaseComplete(const std::string& productId) = 0;
        virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason,
                                      const std::string& message) = 0;
    };

    virtual ~PurchasingService() = default;
    virtual void Initialize(const std::vector<std::string>& consumableIds, Listener& listener) = 0;
    virtual void Purchase(const std::string& productId, Listener& listener) = 0;

    // The service of this platform: the desktop has no device store.
    static std::unique_ptr<PurchasingService> CreateDefault();
};

// The desktop's service: every initialisation and purchase fails with "PurchasingUnavailable".
class UnavailablePurchasing : public PurchasingService {
  public:
    static constexpr const char* kReason = "PurchasingUnavailable";
    static constexpr const char* kMessage = "no device store on this platform";
    void Initialize(const std::vector<std::string>& consumableIds, Listener& listener) override;
    void Purchase(const std::string& productId, Listener& listener) override;
};

}  // namespace hl
