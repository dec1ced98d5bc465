#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// The shipped menu's shop panel against the local payment service, started with keys made for
// the test; every line logged during the test is checked free of those keys at the end.
class ShopFixture : public PanelFixture {
  protected:
    void TearDown() override {
        std::string text;
        for (const char* level : {"trace", "debug", "info", "warning", "error", "critical"})
            for (const auto& line : logs_.Lines(level)) text += line + "\n";
        EXPECT_FALSE(text.empty());
        for (const std::string& key : {keys_.appKey, keys_.secret, keys_.decryptKey})
            EXPECT_EQ(text.find(key), std::string::npos) << "a key leaked:\n" << text;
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
    // Touches the first pack card (40 gems) and lets the overlay slide in.
    void TapFirstGemPack() {
        ProductController* card = nullptr;
        for (const auto& child : Child(nullptr, "Products")->children())
            if ((card = child->GetComponent<ProductController>())) break;
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->productData->ProductID, "Gem_Pack_01");
        ASSERT_TRUE(Tap(&card->gameObject()));
        Run(0.6);
    }
    // Touches a button of the overlay's method page ("Btn_PayPal", "Btn_CashApp", ...).
    void TapMethod(const std::string& button) {
        ASSERT_TRUE(Tap(Child(&Shop_PaymentOverlay::Instance->gameObject(), button)));
    }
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
    std::string NoticeText() { return Text(&Shop_Reporter::Instance->gameObject(), "Label"); }

    LogCapture logs_;
    PaymentKeys keys_;
    std::unique_ptr<paysvc::PaymentService> service_;
};

}  // namespace hl::test
