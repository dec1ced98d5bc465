#pragma once
// The shipped menu's shop against the local payment service, driven through the touch path.
// Every line logged during a test, whatever its level, is checked free of the service's keys
// and of whatever else a test adds to `secrets_`; `shortSecrets_` (a CVC) count only as a whole
// word, since random identifiers may hold three digits in a row.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/ProductDataController.h"
#include "paysvc/PaymentService.h"
#include "platform/base/Settings.h"
#include "platform/net/HttpSystem.h"
#include "screens/PanelFixture.h"
#include "shop/PaymentHooks.h"
#include "shop/PaymentServiceFixture.h"
#include "shop/ShopPanelController.h"
#include "shop/Shop_PaymentManager.h"
#include "shop/Shop_PaymentOverlay.h"
#include "shop/Shop_Reporter.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

namespace hl::test {

// The card form reads expiry years against the local calendar.
inline int ThisLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

class ShopFixture : public PanelFixture {
  protected:
    void TearDown() override {
        std::string text;
        for (const char* level : {"trace", "debug", "info", "warning", "error", "critical"})
            for (const auto& line : logs_.Lines(level)) text += line + "\n";
        EXPECT_FALSE(text.empty());
        std::vector<std::string> secrets = secrets_;
        for (const std::string& key : {keys_.appKey, keys_.secret, keys_.decryptKey})
            secrets.push_back(key);
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.find(secret), std::string::npos) << "'" << secret << "' leaked:\n"
                                                            << text;
        for (const std::string& secret : shortSecrets_)
            EXPECT_FALSE(HoldsWord(text, secret)) << "'" << secret << "' leaked:\n" << text;
        PaymentHooks::Reset();
        PanelFixture::TearDown();
        if (service_) service_->Stop();
        Settings::Reset();
    }
    // Starts the service (stopping one started before) and opens the shop with the settings
    // pointed at it.
    void OpenShop(paysvc::Config config) {
        if (service_) service_->Stop();
        config.appKey = keys_.appKey;
        config.secret = keys_.secret;
        config.decryptKey = keys_.decryptKey;
        service_ = std::make_unique<paysvc::PaymentService>(config);
        ASSERT_TRUE(service_->Start());
        Settings::Set("payment.address", service_->ApiUrl());
        Settings::Set("payment.app_key", keys_.appKey);
        Settings::Set("payment.signing_secret", keys_.secret);
        Settings::Set("payment.decryption_key", keys_.decryptKey);
        ASSERT_NE(Open("ShopPanel"), nullptr);
        Run(0.2);
        ASSERT_NE(Shop_PaymentManager::Instance, nullptr);
        ASSERT_TRUE(PaymentHooks::initPayment);
    }
    // Touches the first gem pack (40 gems); the overlay slides in with the method page.
    void TapFirstGemPack() {
        ProductController* card = nullptr;
        for (const auto& child : Child(nullptr, "Products")->children())
            if ((card = child->GetComponent<ProductController>())) break;
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->productData->ProductID, "Gem_Pack_01");
        ASSERT_TRUE(Tap(&card->gameObject()));
        Run(0.6);
    }
    // Taps a button or input of the payment overlay.
    bool TapOnOverlay(const std::string& name) { return Tap(Child(&Overlay().gameObject(), name)); }
    // Touches a button of the overlay's method page ("Btn_PayPal", "Btn_CashApp", ...).
    void TapMethod(const std::string& button) { ASSERT_TRUE(TapOnOverlay(button)); }
    // Runs frames until no request or page load is under way and the payment has ended, within
    // ten seconds of wall time (the service answers in real time, whatever the frames).
    void Settle() {
        EXPECT_TRUE(RunFramesUntil(engine_, [] {
            return net::HttpSystem::Client().PendingCount() == 0 &&
                   !Shop_PaymentManager::Instance->isPaying &&
                   !Shop_PaymentManager::Instance->HasPage();
        })) << "the payment did not settle";
        Run(0.2);
    }
    // The word appears with no letter or digit right before or after it.
    static bool HoldsWord(const std::string& text, const std::string& word) {
        auto alnum = [&](size_t i) { return std::isalnum(static_cast<unsigned char>(text[i])); };
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            if ((at == 0 || !alnum(at - 1)) &&
                (at + word.size() == text.size() || !alnum(at + word.size())))
                return true;
        return false;
    }
    Shop_PaymentOverlay& Overlay() { return *Shop_PaymentOverlay::Instance.Get(); }
    std::string NoticeText() { return Text(&Shop_Reporter::Instance->gameObject(), "Label"); }

    LogCapture logs_;
    PaymentKeys keys_;
    std::vector<std::string> secrets_, shortSecrets_;
    std::unique_ptr<paysvc::PaymentService> service_;
};

}  // namespace hl::test
