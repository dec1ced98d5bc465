#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace hl::crypto {

namespace {

bool IsAlphabet(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // OpenSSL's block decoder is lenient about padding and stray characters, so the form is
    // checked here first.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    const std::string clean(text);
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        const char c = clean[i];
        if (c == '=') {
            if (i + 2 < clean.size()) return std::nullopt;
            ++padding;
        } else if (padding > 0 || !IsAlphabet(c)) {
            return std::nullopt;
        }
    }
    if (clean.empty()) return std::string();
    std::string out(clean.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(clean.data()),
                                        static_cast<int>(clean.size()));
    if (written < 0) return std::nullopt;
    // The block decoder counts the padding as zero bytes.
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

}  // namespace hl::crypto
