/*
 * Checks digests, Base64, AES in OFB mode, random identifiers and UTF-8 repair, mostly against
 * tables of fixed input and output. The tests share no state; FromHex turns readable hex into raw
 * bytes for the cipher test. Functions that can refuse their input return optionals, so an empty
 * result and a refusal stay distinct. Random identifiers have no fixed answer, so their form,
 * length and uniqueness are checked instead.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/base/Utf8.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Uuid.h"

namespace hl {
namespace {

// Reads two digits at a time, so "2b7e" gives the bytes 0x2b and 0x7e. An odd last digit is
// dropped, and writing the bound as i + 1 avoids the wrap that size() - 1 would have on empty
// text.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

TEST(Md5, KnownDigests) {
    // The last input has 80 characters, more than MD5's 64-byte block, so it needs a second block
    // that builds on the state left by the first.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(crypto::Md5Hex(input), digest) << input;
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"app_key", "YXBwX2tleQ=="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64Encode(plain), encoded) << plain;
        EXPECT_EQ(crypto::Base64Decode(encoded), std::string(plain)) << encoded;
    }
    std::string bytes;
    // Covers each byte value, zero included; 256 leaves a remainder of 1 modulo 3, so the text
    // ends in two padding signs.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    EXPECT_EQ(crypto::Base64Decode(crypto::Base64Encode(bytes)), bytes);
    EXPECT_EQ(crypto::Base64Encode("+/\xfb\xff"), "Ky/7/w==");
    EXPECT_EQ(crypto::Base64Decode(" Zm9vYmFy\r\n"), std::string("foobar"));
}

TEST(Base64, RefusesTextThatIsNotBase64) {
    // The refusals are a missing fourth character, misplaced or surplus padding, the URL-safe
    // signs - and _, and plain text. White space inside is refused too, although the test above
    // accepts it at the ends.
    for (const char* text : {"Zm9", "Zm9v!", "Zg=a", "=Zg=", "Zg===", "Z===", "Zm-v", "Zm_v",
                             "{\"status\":1}", "Network Error", "Zm9v YmFy"}) {
        EXPECT_FALSE(crypto::Base64Decode(text).has_value()) << text;
    }
}

// OFB XORs the data with a key stream made from key and vector alone, so one function both
// encrypts and decrypts.
TEST(Aes128Ofb, MatchesTheStandardVectorsInBothDirections) {
    // NIST SP 800-38A, F.4.1 (OFB-AES128).
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipher = FromHex(
        "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
        "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e");
    EXPECT_EQ(crypto::Aes128Ofb(plain, key, iv), cipher);
    EXPECT_EQ(crypto::Aes128Ofb(cipher, key, iv), plain);
    // No padding: a short last block uses the first bytes of its key stream.
    EXPECT_EQ(crypto::Aes128Ofb(cipher.substr(0, 20), key, iv), plain.substr(0, 20));
    EXPECT_EQ(crypto::Aes128Ofb("", key, iv), std::string());
}

TEST(Aes128Ofb, RefusesKeysAndVectorsThatAreNot16Bytes) {
    const std::string sixteen(16, 'k');
    EXPECT_FALSE(crypto::Aes128Ofb("data", "short", sixteen).has_value());
    EXPECT_FALSE(crypto::Aes128Ofb("data", sixteen, std::string(17, 'v')).has_value());
}

TEST(RandomIdentifiers, UuidsHaveTheVersion4FormAndDiffer) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = crypto::NewUuid();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50u);
    // The length counts digits, not bytes: 7 needs half of a byte, and 0 must give an empty
    // string.
    for (size_t length : {0u, 1u, 7u, 32u}) {
        const std::string hex = crypto::RandomHex(length);
        EXPECT_EQ(hex.size(), length);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    }
}

TEST(Utf8, KeepsWellFormedTextAndReplacesEachIllFormedSequence) {
    const std::string fffd = "\xEF\xBF\xBD";
    // C0 cannot begin a sequence, so C0 AF gives two marks: one for it and one for the
    // continuation byte left alone. The surrogate and out-of-range cases likewise give one mark
    // per byte.
    const std::pair<std::string, std::string> cases[] = {
        {"plain {\"a\":1}", "plain {\"a\":1}"},
        {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80",
         "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x80x", fffd + "x"},                            // stray continuation byte
        {"\xC3", fffd},                                   // truncated
        {"\xC0\xAF", fffd + fffd},                        // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
        {"\xFF", fffd},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(ToValidUtf8(input), expected);
}

}  // namespace
}  // namespace hl
