#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hl::payment {

// A request's parameters in sending order; the order is the order of the JSON body's members.
using Params = nlohmann::ordered_json;

// Request types and their paths below the service's API address.
inline const std::map<int, std::string> Link_Type = {
    {1, "payments/credit_card"}, {2, "payments/fill_info"},  {3, "payments/paypal"},
    {4, "payments/paypal_rt"},   {5, "client/orders/query"}, {6, "payments/citcon_cashapp"},
};
constexpr int kCard = 1;
constexpr int kPayPal = 3;
constexpr int kQuery = 5;
constexpr int kCashApp = 6;

// Whole seconds since 1970-01-01 00:00 UTC.
int64_t GetCurrentUTCTimestamp();
// A fresh random UUID, 36 lowercase characters.
std::string GetNonce();
// Local date "yyyy-M-d", the UTC seconds and a random number 100000..999998 run together, then
// "-" and the device identifier.
std::string GetOrderId(std::string_view udid);

// The amount as a JSON number: the shortest text that reads back as the same float, always with
// a decimal point (4.99, 5.0).
nlohmann::ordered_json AmountNumber(float price);

// The signing map: keys and text forms of the values, trimmed; later duplicates overwrite.
// Numbers take their general form (timestamp digits; amount with up to seven significant digits).
std::map<std::string, std::string> TrimParameters(const Params& data);
// MD5 (lowercase hex) of Base64(key) + Base64(value) + "&" per sorted entry, then the secret.
// The signing text itself is never logged: it ends with the secret.
std::string GetSignature(const Params& data, std::string_view secret);

// The parameters as compact JSON with the card number and security code left out, for logs.
std::string LogSafe(const Params& data);
// Same for an arbitrary map of texts (the sorted signing map).
std::string LogSafe(const std::map<std::string, std::string>& data);

// "key=escaped value" joined by "&", in map order; keys are not escaped.
std::string QueryText(const Params& data);

// The service answers plain JSON when the text "status" appears anywhere in it; anything else is
// enciphered.
inline bool ContainsStatus(std::string_view answer) {
    return answer.find("status") != std::string_view::npos;
}

// The service's answer.
struct RequestResult {
    std::string info;
    int32_t status = 0;
    nlohmann::json data = nlohmann::json::object();
    nlohmann::json error = nlohmann::json::object();

    // The text of data[key] (a string as is, a number in decimal), empty when absent.
    std::string DataText(std::string_view key) const;
    std::string ErrorMessage() const;
};
// None when the text is not a JSON object with an integer status ("Network Error", empty text,
// garbage).
std::optional<RequestResult> ParseRequestResult(std::string_view text);
// The order state of a query answer (data "status", a number or a text of digits); none when
// absent or not a whole number.
std::optional<int> OrderState(const RequestResult& result);

}  // namespace hl::payment
