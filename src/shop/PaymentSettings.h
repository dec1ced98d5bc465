#pragma once

#include <string>

namespace hl {

// The web payment service's settings, read from the player's settings file or the environment
// (never shipped with the game; see config/settings.toml). Every value is empty when unset.
// The last three are secrets: never log them.
struct PaymentSettings {
    std::string PayUrl;        // payment.address: the service's API base address
    std::string ContactUsUrl;  // support.email: the support address
    std::string App_Key;       // payment.app_key: application key, sent with every request
    std::string Secret_Key;    // payment.signing_secret: appended to the signing text only
    std::string decyperKey;    // payment.decryption_key: deciphers the service's answers

    static PaymentSettings Read();
};

}  // namespace hl
