#pragma once

#include <string>
#include <string_view>

namespace hl {

// The bytes read as UTF-8, each ill-formed sequence (stray continuation byte, truncated or
// overlong sequence, surrogate, code point above U+10FFFF) replaced by U+FFFD, the way a
// lenient text decoder reads them. Well-formed text comes back unchanged.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace hl
