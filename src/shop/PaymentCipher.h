#pragma once

#include <string>
#include <string_view>

namespace hl {

// Reads an enciphered answer of the payment service: Base64 text of AES-128-OFB cipher bytes.
// The key's first 16 characters give the cipher key and its last 16 the initial vector (the same
// bytes for a 16-character key). Returns the plaintext as UTF-8 with trailing zero characters
// removed; on any failure (empty text or key, text that is not Base64, a key shorter than 16
// characters) logs "Please check the network!" and returns the empty text.
std::string DecipherAnswer(std::string_view cipherText, std::string_view key);

// The inverse, for the local payment service and tests: Base64 of the enciphered UTF-8 bytes;
// empty when the key is shorter than 16 characters.
std::string EncipherAnswer(std::string_view plainText, std::string_view key);

}  // namespace hl
