#pragma once

#include <string>
#include <string_view>

namespace hl::crypto {

// MD5 digest of the bytes as 32 lowercase hexadecimal digits. For request signing only: MD5 is
// not a protection against a deliberate forger.
std::string Md5Hex(std::string_view bytes);

}  // namespace hl::crypto
