#include "platform/crypto/Uuid.h"

#include <openssl/rand.h>

#include <array>
#include <random>

namespace hl::crypto {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void FillRandom(unsigned char* bytes, size_t count) {
    if (RAND_bytes(bytes, static_cast<int>(count)) == 1) return;
    // The system generator failed (it practically never does): fall back to random_device.
    std::random_device device;
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(device());
}

}  // namespace

std::string NewUuid() {
    std::array<unsigned char, 16> b{};
    FillRandom(b.data(), b.size());
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0f];
    }
    return out;
}

std::string RandomHex(size_t length) {
    std::string bytes((length + 1) / 2, '\0');
    FillRandom(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i / 2]);
        out += kHex[i % 2 == 0 ? byte >> 4 : byte & 0x0f];
    }
    return out;
}

}  // namespace hl::crypto
