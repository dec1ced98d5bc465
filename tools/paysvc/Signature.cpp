#include "paysvc/Signature.h"

#include <cstdio>
#include <map>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"

namespace hl::paysvc {

namespace {

std::string Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(kSpace);
    return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::string ParameterText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return Trim(value.get<std::string>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
        return text;
    }
    if (value.is_null()) return {};
    return Trim(value.dump());
}

std::string SignParameters(const nlohmann::ordered_json& params, std::string_view secret) {
    // std::map orders by byte value: the ordinal order the client sorts in.
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : params.items()) {
        if (key == "signature") continue;
        sorted[Trim(key)] = ParameterText(value);
    }
    std::string text;
    for (const auto& [key, value] : sorted) {
        text += crypto::Base64Encode(key) + crypto::Base64Encode(value) + "&";
    }
    text += secret;
    return crypto::Md5Hex(text);
}

bool SignatureValid(const nlohmann::ordered_json& params, std::string_view secret) {
    const auto found = params.find("signature");
    if (found == params.end() || !found->is_string()) return false;
    return found->get<std::string>() == SignParameters(params, secret);
}

}  // namespace hl::paysvc
