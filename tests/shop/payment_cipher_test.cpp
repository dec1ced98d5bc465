#include <gtest/gtest.h>

#include <string>

#include "shop/PaymentCipher.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

constexpr const char* kKey32 = "12345678901234567890123456789012";
constexpr const char* kKey16 = "1234567890123456";

TEST(PaymentCipher, DeciphersKnownAnswersAndDropsTrailingZeros) {
    // Made with `openssl enc -aes-128-ofb`: key "1234567890123456", vector "7890123456789012"
    // (the first and last 16 characters of the 32-character key); the plaintext ends in three
    // zero bytes.
    EXPECT_EQ(DecipherAnswer("vZ3R2uDxBoGniOTcU5X9E31myzuT8jcg4txOQV4Ed5F9JTsLaCkNCg==", kKey32),
              "{\"status\":1,\"data\":{\"order_no\":\"A1\"}}");
    // A 16-character key is both the cipher key and the vector.
    EXPECT_EQ(DecipherAnswer("Hb9kYLAz", kKey16), "h\xC3\xA9llo");
}

TEST(PaymentCipher, FailuresGiveTheEmptyTextAndAskToCheckTheNetwork) {
    const std::pair<const char*, const char*> cases[] = {
        {"", kKey16},                     // nothing to read
        {"Hb9kYLAz", ""},                 // no key
        {"Network Error", kKey16},        // not Base64
        {"{\"status\":1}", kKey16},       // plain JSON
        {"Hb9kYLAz", "123456789012345"},  // a key one character short
    };
    for (const auto& [text, key] : cases) {
        test::LogCapture log;
        EXPECT_EQ(DecipherAnswer(text, key), "") << text << " / " << key;
        ASSERT_EQ(log.Lines("warning").size(), 1u) << text << " / " << key;
        EXPECT_EQ(log.Lines("warning")[0], "warning: Please check the network!");
    }
}

TEST(PaymentCipher, EncipheringRoundTripsAndAWrongKeyGivesNoSecretBack) {
    const std::string answer = "{\"status\":1,\"data\":{\"url\":\"https://pay.example/p\"}}";
    const std::string cipher = EncipherAnswer(answer, kKey32);
    EXPECT_NE(cipher, answer);
    EXPECT_EQ(DecipherAnswer(cipher, kKey32), answer);
    const std::string wrong = DecipherAnswer(cipher, "9999999999999999");
    EXPECT_NE(wrong, answer);
    EXPECT_EQ(EncipherAnswer(answer, "short"), "");
}

}  // namespace
}  // namespace hl
