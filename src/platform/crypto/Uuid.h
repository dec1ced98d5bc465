#pragma once

#include <string>

namespace hl::crypto {

// A random (version 4) UUID in its 36-character form: lowercase hexadecimal groups 8-4-4-4-12
// joined by hyphens. Drawn from the system's secure generator, never from the game's seeded
// Random, so a seeded run still gets fresh identifiers.
std::string NewUuid();

// `length` random lowercase hexadecimal digits from the same generator.
std::string RandomHex(size_t length);

}  // namespace hl::crypto
