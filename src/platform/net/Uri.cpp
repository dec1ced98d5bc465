#include "platform/net/Uri.h"

#include <curl/curl.h>

#include <memory>

namespace hl::net {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c, const char* digits) {
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0x0f];
}

}  // namespace

std::string EscapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            AppendEscaped(out, c, "0123456789ABCDEF");
        }
    }
    return out;
}

std::string EscapeForm(std::string_view text) {
    static constexpr std::string_view kEscaped = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c >= 0x7f || kEscaped.find(ch) != std::string_view::npos) {
            AppendEscaped(out, c, "0123456789abcdef");
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> ResolveUrl(std::string_view base, std::string_view reference) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return std::nullopt;
    const std::string baseText(base), referenceText(reference);
    if (curl_url_set(url.get(), CURLUPART_URL, baseText.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    // Setting a URL on a handle that holds one resolves it the way a redirect is followed.
    if (curl_url_set(url.get(), CURLUPART_URL, referenceText.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* full = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK || full == nullptr) {
        return std::nullopt;
    }
    std::string out(full);
    curl_free(full);
    return out;
}

}  // namespace hl::net
