#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "shop/PaymentSettings.h"

namespace hl {
namespace {

// Clears the payment variables of the environment for one test and puts them back afterwards.
class CleanPaymentEnvironment {
  public:
    CleanPaymentEnvironment() {
        for (const char* key : {"payment.address", "payment.app_key", "payment.signing_secret",
                                "payment.decryption_key", "support.email"}) {
            const std::string name = Settings::EnvironmentName(key);
            const char* old = std::getenv(name.c_str());
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(name.c_str());
        }
    }
    ~CleanPaymentEnvironment() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PaymentSettings, ComeFromThePlayersSettingsOrTheEnvironmentAndAreEmptyOtherwise) {
    CleanPaymentEnvironment clean;
    Settings::Reset();
    const PaymentSettings none = PaymentSettings::Read();
    EXPECT_EQ(none.PayUrl, "");
    EXPECT_EQ(none.App_Key, "");
    EXPECT_EQ(none.Secret_Key, "");
    EXPECT_EQ(none.decyperKey, "");
    EXPECT_EQ(none.ContactUsUrl, "");

    Settings::LoadFromString(
        "[payment]\naddress = \"https://pay.example/api/v1/\"\napp_key = \"A1b2C3d4E5f6G7h8\"\n"
        "signing_secret = \"s\"\n[support]\nemail = \"help@example.com\"\n",
        "player.toml");
    ::setenv("HOLDLINE_PAYMENT_DECRYPTION_KEY", "1234567890123456", 1);
    const PaymentSettings set = PaymentSettings::Read();
    ::unsetenv("HOLDLINE_PAYMENT_DECRYPTION_KEY");
    Settings::Reset();
    EXPECT_EQ(set.PayUrl, "https://pay.example/api/v1/");
    EXPECT_EQ(set.App_Key, "A1b2C3d4E5f6G7h8");
    EXPECT_EQ(set.Secret_Key, "s");
    EXPECT_EQ(set.decyperKey, "1234567890123456");
    EXPECT_EQ(set.ContactUsUrl, "help@example.com");
    for (const char* key : {"payment.app_key", "payment.signing_secret", "payment.decryption_key"})
        EXPECT_TRUE(Settings::IsSecret(key)) << key;
}

}  // namespace
}  // namespace hl
