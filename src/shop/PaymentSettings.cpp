#include "shop/PaymentSettings.h"

#include "platform/base/Settings.h"

namespace hl {

PaymentSettings PaymentSettings::Read() {
    PaymentSettings s;
    s.PayUrl = Settings::GetString("payment.address");
    s.ContactUsUrl = Settings::GetString("support.email");
    s.App_Key = Settings::GetString("payment.app_key");
    s.Secret_Key = Settings::GetString("payment.signing_secret");
    s.decyperKey = Settings::GetString("payment.decryption_key");
    return s;
}

}  // namespace hl
