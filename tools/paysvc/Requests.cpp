#include "paysvc/Requests.h"

#include <algorithm>
#include <regex>

#include "paysvc/PaymentService.h"

namespace hl::paysvc {

// The members of each request, in the order the client sends them.
const std::vector<std::string> kCardKeys = {
    "timestamp",   "nonce",      "app_key",  "app_user_id", "app_order_id", "callback_url",
    "currency",    "country",    "amount",   "first_name",  "last_name",    "email",
    "card_number", "cvc",        "year",     "month",       "address",      "state",
    "app_data",    "app_remake", "signature"};
const std::vector<std::string> kPayPalKeys = {
    "app_order_id", "currency", "amount",   "country",    "state",        "app_key",  "app_user_id",
    "timestamp",    "nonce",    "app_data", "app_remake", "callback_url", "signature"};
const std::vector<std::string> kCashAppKeys = {
    "timestamp", "nonce",  "app_key",      "app_user_id", "app_order_id",
    "currency",  "amount", "callback_url", "app_data",    "signature"};
const std::vector<std::string> kQueryKeys = {"order_no", "app_user_id", "timestamp",
                                             "nonce",    "app_key",     "signature"};

bool Matches(const std::string& text, const char* pattern) {
    return std::regex_match(text, std::regex(pattern));
}

// The first problem with the members of a request, or empty: every expected member present,
// nothing else, timestamp a JSON integer (or its digits in a query), amount a JSON number with a
// decimal part, every other member a text.
std::string FormatProblem(const Json& params, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (!params.contains(key)) return "Missing parameter: " + key;
    }
    for (const auto& [key, value] : params.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return "Unexpected parameter: " + key;
        }
        if (key == "timestamp") {
            if (!value.is_number_integer() &&
                !(value.is_string() && Matches(value.get<std::string>(), "[0-9]+"))) {
                return "Invalid timestamp";
            }
        } else if (key == "amount") {
            if (!value.is_number_float() || value.get<double>() <= 0) return "Invalid amount";
        } else if (!value.is_string()) {
            return "Invalid parameter: " + key;
        }
    }
    return {};
}

std::string Text(const Json& params, const char* key) {
    const auto found = params.find(key);
    return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Cash App device data: the JSON text of is_organic, device_platform, device_system and
// device_id, in that order, the last one the player's identifier.
bool DeviceDataValid(const std::string& text, const std::string& appUserId) {
    const Json data = Json::parse(text, nullptr, false);
    if (!data.is_object() || data.size() != 4) return false;
    const char* keys[] = {"is_organic", "device_platform", "device_system", "device_id"};
    size_t i = 0;
    for (const auto& [key, value] : data.items()) {
        if (key != keys[i++]) return false;
    }
    return data["is_organic"].is_number() && data["device_platform"].is_string() &&
           data["device_system"].is_string() && data["device_id"] == appUserId;
}

// The local date "yyyy-M-d", the Unix seconds and a six-digit number run together, then "-" and
// the player's identifier.
bool AppOrderIdValid(const std::string& id, const std::string& appUserId) {
    const std::string tail = "-" + appUserId;
    if (id.size() <= tail.size() || id.compare(id.size() - tail.size(), tail.size(), tail) != 0) {
        return false;
    }
    return Matches(id.substr(0, id.size() - tail.size()), "[0-9]{4}-[0-9]{1,2}-[0-9]{17,18}");
}

std::string CardProblem(const Json& params) {
    if (!Matches(Text(params, "card_number"), "[0-9]{16}")) return "Invalid card number";
    if (!Matches(Text(params, "cvc"), "[0-9]{3}")) return "Invalid security code";
    if (!Matches(Text(params, "year"), "[0-9]{4}") ||
        !Matches(Text(params, "month"), "0[1-9]|1[0-2]")) {
        return "Invalid expiry date";
    }
    if (Text(params, "first_name").empty() || Text(params, "last_name").empty() ||
        Text(params, "email").empty()) {
        return "Missing card holder";
    }
    if (Text(params, "card_number") == kCardDeclined) return "Your card was declined.";
    return {};
}

std::optional<int64_t> Timestamp(const Json& params) {
    const auto found = params.find("timestamp");
    if (found == params.end()) return std::nullopt;
    if (found->is_number_integer()) return found->get<int64_t>();
    const std::string digits = Text(params, "timestamp");
    if (digits.empty() || digits.size() > 18 || !Matches(digits, "[0-9]+")) return std::nullopt;
    return std::stoll(digits);
}

bool NonceValid(const std::string& nonce) {
    return Matches(nonce, "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
}

}  // namespace hl::paysvc
