#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hl::net {

// URI data escaping (RFC 3986): every byte of the UTF-8 text except letters, digits and
// "-", ".", "_", "~" becomes "%" and two uppercase hexadecimal digits.
std::string EscapeDataString(std::string_view text);

// Form-style escaping, as used for "mailto:" subjects and bodies: a space becomes "+"; the
// characters @ & ; : < > = ? ' / \ ! # % + $ , { } | ^ [ ] " ` and every byte outside printable
// ASCII become "%" and two lowercase hexadecimal digits; every other character stays.
std::string EscapeForm(std::string_view text);

// The absolute address that `reference` (absolute, or relative as in a link or a redirect)
// names when read from the page at `base`; none when either is not a usable address.
std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference);

// Whether what is sent to `url` is safe from the network between: an https address, or a plain
// http one whose host is this machine (localhost, 127.x.x.x, [::1]).
bool IsPrivateTransport(std::string_view url);

}  // namespace hl::net
