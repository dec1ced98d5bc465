#include "platform/device/Device.h"

#include <sys/utsname.h>

#include <fstream>

#include "platform/crypto/Uuid.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

bool IsIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// PRETTY_NAME of os-release, empty when the system does not say.
std::string DistributionName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

}  // namespace

std::string Device::UniqueIdentifier() {
    std::string id = Prefs::GetString(kIdentifierKey);
    if (IsIdentifier(id)) return id;
    id = crypto::RandomHex(32);
    Prefs::SetString(kIdentifierKey, id);
    Prefs::Save();
    return id;
}

std::string Device::OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return PlatformName();
    std::string text = std::string(names.sysname) + " " + names.release + " " + names.machine;
    if (const std::string distribution = DistributionName(); !distribution.empty()) {
        text += " (" + distribution + ")";
    }
    return text;
}

std::string Device::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

}  // namespace hl
