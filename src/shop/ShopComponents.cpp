#include "shop/ShopComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shop/IAPManager.h"
#include "shop/Main_ContactUs.h"
#include "shop/ShopPanelController.h"
#include "shop/Shop_ChosingPage.h"
#include "shop/Shop_CreditPage.h"
#include "shop/Shop_PaymentManager.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_Reporter.h"
#include "shop/Shop_WaitingPage.h"

namespace hl {

// A grant entry in a template: {"prodID": "Gem_Pack_01", "prodValue": 40}.
template <>
struct FieldCodec<IAPProduct> {
    static void Read(const nlohmann::json& j, IAPProduct& out, FieldContext& ctx) {
        if (!j.is_object() || !j.contains("prodID") || !j.contains("prodValue"))
            ctx.Fail("expected {\"prodID\": text, \"prodValue\": number}, got " +
                     FieldContext::Quote(j));
        FieldCodec<std::string>::Read(j["prodID"], out.prodID, ctx);
        FieldCodec<int32_t>::Read(j["prodValue"], out.prodValue, ctx);
    }
};

void RegisterShopComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<ShopPanelController>("ShopPanelController");
    r.Register<ProductController>("ProductController");
    r.Register<Shop_PaymentOverlay>("Shop_PaymentOverlay");
    r.Register<Shop_ChosingPage>("Shop_ChosingPage");
    r.Register<Shop_CreditPage>("Shop_CreditPage");
    r.Register<Shop_Reporter>("Shop_Reporter");
    r.Register<Shop_WaitingPage>("Shop_WaitingPage");
    r.Register<Shop_PaymentManager>("Shop_PaymentManager");
    r.Register<Main_ContactUs>("Main_ContactUs")
        .Field("ContactUsUrl", &Main_ContactUs::ContactUsUrl);
    r.Register<IAPManager>("IAPManager").Field("prod", &IAPManager::prod);
}

}  // namespace hl
