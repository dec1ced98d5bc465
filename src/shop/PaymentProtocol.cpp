#include "shop/PaymentProtocol.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Uuid.h"
#include "platform/net/Uri.h"

namespace hl::payment {

namespace {

// Card data never leaves the request body.
bool IsCardSecret(std::string_view key) { return key == "card_number" || key == "cvc"; }
// The application key is one of the settings' secrets: requests carry it, logs never do.
bool IsLogSecret(std::string_view key) { return IsCardSecret(key) || key == "app_key"; }

std::string Trim(std::string_view text) {
    const char* ws = " \t\r\n\v\f";
    const size_t begin = text.find_first_not_of(ws);
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(ws);
    return std::string(text.substr(begin, end - begin + 1));
}

std::string TextForm(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_float()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value.get<float>()));
        return buffer;
    }
    if (value.is_null()) return {};
    return value.dump();
}

}  // namespace

int64_t GetCurrentUTCTimestamp() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string GetNonce() { return crypto::NewUuid(); }

std::string GetOrderId(std::string_view udid) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> draw(100000, 999998);
    char date[32];
    std::snprintf(date, sizeof date, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return std::string(date) + std::to_string(GetCurrentUTCTimestamp()) +
           std::to_string(draw(random)) + "-" + std::string(udid);
}

nlohmann::ordered_json AmountNumber(float price) {
    // The shortest float text read as a double prints back as that text; the JSON writer adds
    // ".0" to whole numbers.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, price).ptr;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

std::map<std::string, std::string> TrimParameters(const Params& data) {
    std::map<std::string, std::string> trimmed;
    for (const auto& [key, value] : data.items()) trimmed[Trim(key)] = Trim(TextForm(value));
    return trimmed;
}

std::string GetSignature(const Params& data, std::string_view secret) {
    std::string text;
    for (const auto& [key, value] : TrimParameters(data))  // std::map: ordinal key order
        text += crypto::Base64Encode(key) + crypto::Base64Encode(value) + "&";
    text += secret;
    return crypto::Md5Hex(text);
}

std::string LogSafe(const Params& data) {
    Params safe = Params::object();
    for (const auto& [key, value] : data.items())
        if (!IsLogSecret(key)) safe[key] = value;
    return safe.dump();
}

std::string LogSafe(const std::map<std::string, std::string>& data) {
    nlohmann::ordered_json safe = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data)
        if (!IsLogSecret(key)) safe[key] = value;
    return safe.dump();
}

std::string QueryText(const Params& data) {
    std::string query;
    for (const auto& [key, value] : data.items()) {
        if (!query.empty()) query += "&";
        query += key + "=" + net::EscapeDataString(TextForm(value));
    }
    return query;
}

std::string RequestResult::DataText(std::string_view key) const {
    const auto it = data.find(std::string(key));
    if (it == data.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_null()) return {};
    return it->dump();
}

std::string RequestResult::ErrorMessage() const {
    const auto it = error.find("error_msg");
    if (it == error.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::optional<RequestResult> ParseRequestResult(std::string_view text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto status = root.find("status");
    if (status == root.end() || !status->is_number_integer()) return std::nullopt;
    RequestResult result;
    result.status = status->get<int32_t>();
    if (const auto info = root.find("info"); info != root.end() && info->is_string())
        result.info = info->get<std::string>();
    if (const auto d = root.find("data"); d != root.end() && d->is_object()) result.data = *d;
    if (const auto e = root.find("error"); e != root.end() && e->is_object()) result.error = *e;
    return result;
}

std::optional<int> OrderState(const RequestResult& result) {
    const auto it = result.data.find("status");
    if (it == result.data.end()) return std::nullopt;
    // States are small; anything longer is not one (and would not fit an int).
    constexpr int kMaxDigits = 6;
    if (it->is_number_integer()) {
        const int64_t state = it->get<int64_t>();
        if (state < 0 || state >= 1000000) return std::nullopt;
        return static_cast<int>(state);
    }
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        if (!s.empty() && s.size() <= kMaxDigits &&
            s.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(s);
    }
    return std::nullopt;
}

}  // namespace hl::payment
