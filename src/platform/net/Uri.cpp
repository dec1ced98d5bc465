/*
 * Escapes text for URLs, resolves references against a base address and judges whether an address
 * is https or plain http to this machine. The two escapers work byte by byte and share
 * AppendEscaped, differing in which bytes they keep and in the case of the digits. ResolveUrl
 * leaves parsing to libcurl, while IsPrivateTransport takes the address apart itself.
 */
#include "platform/net/Uri.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string>

namespace hl::net {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Takes an unsigned byte so that both halves index digits within 0 to 15: "/" is 0x2F and gives
// digits 2 and 15, "%2F".
void AppendEscaped(std::string& out, unsigned char c, const char* digits) {
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0x0f];
}

}  // namespace

std::string EscapeDataString(std::string_view text) {
    std::string out;
    // Room for the worst case, where every byte grows to three characters.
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
            // A literal "+" is in kEscaped, so the two stay distinct: "a b+c" becomes "a+b%2bc".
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
    // libcurl needs null-terminated text, which a string_view does not promise.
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

bool IsPrivateTransport(std::string_view url) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme == "https") return url.size() > colon + 3;
    if (scheme != "http") return false;
    std::string_view rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // What stands before the last "@" is user information, so "localhost@other" is judged by
    // "other".
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string host;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = lower(rest.substr(1, close - 1));
        return host == "::1";
    }
    // Drops a port, so "localhost:8080" compares as "localhost".
    host = lower(rest.substr(0, rest.find(':')));
    if (host == "localhost") return true;
    // 127.0.0.0/8, written as four decimal parts.
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t dot = std::min(host.find('.', i), host.size());
        const std::string part = host.substr(i, dot - i);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // stoi cannot fail or overflow here, as the part is one to three digits. Only the first
        // part has to be 127.
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        i = dot + 1;
    }
    // Short forms such as "127.1" have too few parts and count as not local.
    return parts == 4;
}

}  // namespace hl::net
