#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl::crypto {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). The empty input gives the
// empty text.
std::string Base64Encode(std::string_view bytes);

// The bytes of a Base64 text, or none when it is not one: a character outside the alphabet, a
// length that is not a multiple of four, or padding anywhere but at the end. White space around
// the text (a trailing line break) is ignored; white space inside it is refused, so a plain
// message such as "Network Error" never reads as cipher bytes.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace hl::crypto
