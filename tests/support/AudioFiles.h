#pragma once
#include <cstdint>
#include <string>

namespace hl::test {

inline void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A silent 16-bit mono PCM WAV of the given length.
inline std::string Wav(double seconds, int rate = 8000) {
    uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w = "RIFF";
    PutLe(w, 36 + data, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);  // PCM
    PutLe(w, 1, 2);  // mono
    PutLe(w, rate, 4);
    PutLe(w, rate * 2, 4);  // byte rate
    PutLe(w, 2, 2);
    PutLe(w, 16, 2);
    w += "data";
    PutLe(w, data, 4);
    w.append(data, '\0');
    return w;
}

}  // namespace hl::test
