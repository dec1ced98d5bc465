/*
 * Keeps one purchase manager alive across scenes and turns bought product identifiers into gems or
 * stars. Awake picks the surviving instance, and Start lets that one alone register the
 * identifiers in prod with the store service, which reports back through the listener methods.
 * Store purchases and web payments meet in Grant, which looks the identifier up in prod and
 * credits the scene's player stats.
 */
#include "shop/IAPManager.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "core/StatsController.h"
#include "platform/scene/Engine.h"
#include "shop/Shop_Reporter.h"

namespace hl {

void IAPManager::Awake() {
    Engine& engine = Engine::Get();
    // The search has to come before the rename below, or this object would find itself. The
    // survivor no longer carries kSceneName, so the inner search does not pick it.
    if (engine.Find(kInstanceName)) {
        if (GameObject* own = engine.Find(kSceneName)) engine.Destroy(own);
        return;
    }
    instance = Ref<IAPManager>(this);
    // Only a scene root can outlive its scene.
    transform().SetParent(nullptr);
    // The object has to be a root by now, hence the detaching just before.
    engine.DontDestroyOnLoad(&gameObject());
    gameObject().name = kInstanceName;
}

void IAPManager::Start() {
    // A later manager never took the instance reference, so its Start cannot initialize the store
    // a second time.
    if (instance.Get() == this) InitializePurchasing();
}

void IAPManager::InitializePurchasing() {
    // A service installed beforehand is kept; prod has to be filled by now, as the identifiers are
    // handed over once here.
    if (!service) service = PurchasingService::CreateDefault();
    std::vector<std::string> ids;
    ids.reserve(prod.size());
    for (const IAPProduct& p : prod) ids.push_back(p.prodID);
    service->Initialize(ids, *this);
}

void IAPManager::BuyIAP(const std::string& product) {
    // isInitialized turns true only in OnInitialized, so a purchase asked for while the store is
    // still starting is refused too.
    if (!isInitialized || !service) {
        spdlog::warn("Purchase of '{}' not started: the store is not initialized", product);
        Shop_Reporter::Report(kNotAvailable, Shop_Reporter::kError);
        return;
    }
    service->Purchase(product, *this);
}

void IAPManager::ProcessPurchase(const ProductData& product) {
    spdlog::info("ProcessPurchase - Product: {}", product.ProductID);
    Grant(product.ProductID);
}

void IAPManager::Grant(std::string_view id) {
    StatsController* stats = Master::Stats.Get();
    if (!stats) {
        spdlog::error("grant of '{}': no player stats in this scene", id);
        return;
    }
    // The loop does not stop at the first match: two entries with the same identifier worth 100
    // and 50 add 150. An identifier containing both words credits both currencies, and one missing
    // from prod changes nothing.
    for (const IAPProduct& p : prod) {
        if (p.prodID != id) continue;
        if (id.find("Gem") != std::string_view::npos) stats->SetGem(stats->Gem() + p.prodValue);
        if (id.find("Star") != std::string_view::npos) stats->SetStar(stats->Star() + p.prodValue);
    }
}

void IAPManager::OnInitialized() {
    spdlog::info("In-App Purchasing successfully initialized");
    isInitialized = true;
}

void IAPManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
    if (message.empty())
        spdlog::info("Purchasing failed to initialize. Reason: {}.", reason);
    else
        spdlog::info("Purchasing failed to initialize. Reason: {}. More details: {}", reason,
                     message);
}

void IAPManager::OnPurchaseComplete(const std::string& productId) {
    Grant(productId);
    spdlog::info("Purchase Complete - Product: {}", productId);
}

void IAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason,
                                  const std::string& message) {
    if (message.empty())
        spdlog::info("Purchase failed - Product: '{}', PurchaseFailureReason: {}", productId,
                     reason);
    else
        spdlog::info(
            "Purchase failed - Product: '{}', Purchase failure reason: {}, Purchase failure "
            "details: {}",
            productId, reason, message);
}

}  // namespace hl
