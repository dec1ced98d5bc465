#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <memory>

namespace hl::crypto {

std::optional<std::string> Aes128Ofb(std::string_view data, std::string_view key,
                                     std::string_view iv) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ofb(), nullptr, k, v) != 1) return std::nullopt;
    std::string out(data.size(), '\0');
    int written = 0;
    if (!data.empty() &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                            &tail) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace hl::crypto
