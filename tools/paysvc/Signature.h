#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hl::paysvc {

// The text a request parameter is signed as: a text unchanged, an integer as its decimal digits,
// any other number in general format with up to seven significant digits (4.99, 5), then
// trimmed of white space at both ends.
std::string ParameterText(const nlohmann::ordered_json& value);

// The signature the client must have sent with `params`: every entry except "signature", keys
// and values trimmed (a later key that trims to an earlier one overwrites it), sorted by key in
// ordinal order, each appended as Base64(key) + Base64(value) + "&", the secret appended, and
// the MD5 of it all as 32 lowercase hexadecimal digits.
std::string SignParameters(const nlohmann::ordered_json& params, std::string_view secret);

// True when `params` carries a "signature" text equal to SignParameters (case-sensitive).
bool SignatureValid(const nlohmann::ordered_json& params, std::string_view secret);

}  // namespace hl::paysvc
