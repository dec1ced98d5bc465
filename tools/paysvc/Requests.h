#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hl::paysvc {

using Json = nlohmann::ordered_json;

// The members of each request, in the order the client sends them.
extern const std::vector<std::string> kCardKeys;
extern const std::vector<std::string> kPayPalKeys;
extern const std::vector<std::string> kCashAppKeys;
extern const std::vector<std::string> kQueryKeys;

// Whole-text regular expression match.
bool Matches(const std::string& text, const char* pattern);
// The first problem with the members of a request, or empty: every expected member present,
// nothing else, timestamp a JSON integer (or its digits in a query), amount a JSON number with a
// decimal part, every other member a text.
std::string FormatProblem(const Json& params, const std::vector<std::string>& keys);
// The member as a text, empty when absent or not a text.
std::string Text(const Json& params, const char* key);
// The request's timestamp in Unix seconds (a JSON integer, or its digits in a query).
std::optional<int64_t> Timestamp(const Json& params);
// A random UUID in its lowercase 36-character form.
bool NonceValid(const std::string& nonce);
// The local date "yyyy-M-d", the Unix seconds and a six-digit number run together, then "-" and
// the player's identifier.
bool AppOrderIdValid(const std::string& id, const std::string& appUserId);
// Cash App device data: the JSON text of is_organic, device_platform, device_system and
// device_id, in that order, the last one the player's identifier.
bool DeviceDataValid(const std::string& text, const std::string& appUserId);
// The first problem with a card request's card and holder, or empty.
std::string CardProblem(const Json& params);

}  // namespace hl::paysvc
