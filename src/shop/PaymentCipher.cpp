/*
 * Decrypts the payment service's Base64 answers and encrypts text the same way, with AES-128 in
 * OFB mode. Both directions take key and initialization vector from one key text through
 * KeyAndVector. Failures come back as an empty string, so callers need no error handling beyond an
 * empty check.
 */
#include "shop/PaymentCipher.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

namespace hl {

namespace {

// Byte offsets of the key's first and last 16 characters (UTF-8 code points).
std::optional<std::pair<std::string, std::string>> KeyAndVector(std::string_view key) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < key.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them leaves one entry per
        // character.
        if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    if (starts.size() < 16) return std::nullopt;
    // With exactly 16 characters starts[16] does not exist, and key and vector are both the whole
    // text. With 20 characters the key is characters 0 to 15 and the vector 4 to 19, so they
    // overlap.
    const size_t firstEnd = starts.size() == 16 ? key.size() : starts[16];
    const size_t lastBegin = starts[starts.size() - 16];
    return std::make_pair(std::string(key.substr(0, firstEnd)), std::string(key.substr(lastBegin)));
}

std::string Failed() {
    spdlog::warn("Please check the network!");
    return {};
}

}  // namespace

std::string DecipherAnswer(std::string_view cipherText, std::string_view key) {
    if (cipherText.empty() || key.empty()) return Failed();
    const std::optional<std::string> cipher = crypto::Base64Decode(cipherText);
    if (!cipher) return Failed();
    const auto keys = KeyAndVector(key);
    if (!keys) return Failed();
    // OFB combines the data with a key stream by XOR, so the same call encrypts and decrypts, and
    // the length does not change.
    const std::optional<std::string> plain = crypto::Aes128Ofb(*cipher, keys->first, keys->second);
    if (!plain) return Failed();
    std::string text = ToValidUtf8(*plain);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// Unlike DecipherAnswer it fails without a log. Zero bytes at the end of the text do not survive
// the round trip, as deciphering cuts them.
std::string EncipherAnswer(std::string_view plainText, std::string_view key) {
    const auto keys = KeyAndVector(key);
    if (!keys) return {};
    const std::optional<std::string> cipher =
        crypto::Aes128Ofb(plainText, keys->first, keys->second);
    return cipher ? crypto::Base64Encode(*cipher) : std::string();
}

}  // namespace hl
