#pragma once

#include <string>
#include <string_view>

namespace hl {

// Facts about the machine the game runs on.
class Device {
  public:
    // Store key of the desktop's device identifier.
    static constexpr std::string_view kIdentifierKey = "deviceUniqueIdentifier";

    // The device's unique identifier: 32 lowercase hexadecimal digits. A desktop has no identifier
    // of its own, so a random one is made on first use and kept in the preferences store; it
    // lasts as long as the player's progress does.
    static std::string UniqueIdentifier();
    // The operating system as a descriptive text, such as
    // "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))".
    static std::string OperatingSystem();
    // The name of the runtime platform: "Linux", "Windows", "macOS", "Android" or "iOS".
    static std::string PlatformName();
};

}  // namespace hl
