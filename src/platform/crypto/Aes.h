#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl::crypto {

// AES-128 in OFB mode: the key stream is the initial vector enciphered again and again, XORed
// with the data. The same call enciphers and deciphers; there is no padding, so the output has
// exactly the input's length. None when the key or the initial vector is not 16 bytes.
std::optional<std::string> Aes128Ofb(std::string_view data, std::string_view key,
                                     std::string_view iv);

}  // namespace hl::crypto
