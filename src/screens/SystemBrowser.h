#pragma once
#include <functional>
#include <string>

namespace hl {

// Opens web addresses (store pages) and "mailto:" links with the system's own handler. Only
// http, https and mailto addresses are opened; anything else is refused and logged. The address is
// handed to the handler as one argument, never to a shell. On Linux the handler is `launcher`
// (xdg-open), watched from a helper thread: when it cannot be started or reports that no browser
// took the address, the log says so and names the address to open by hand. Elsewhere SDL_OpenURL.
//
// Without a display (headless runs, tests) nothing is launched; the address is only recorded.
// Tests and tools may install `opener` to receive every accepted address instead.
struct SystemBrowser {
    static inline std::function<void(const std::string&)> opener;
    static inline std::string lastAddress;  // last accepted address, opened or not
    static inline std::string launcher = "xdg-open";

    // True when the address was accepted (and handed to the opener or the system).
    static bool Open(const std::string& address);
    // http://, https:// or mailto: followed by something, without control characters.
    static bool IsAllowedAddress(const std::string& address);
    // Runs `command address` (found on PATH) and waits for it; logs and returns false when it
    // cannot start or exits with a failure.
    static bool LaunchAndWait(const std::string& command, const std::string& address);
    static void Reset() {
        opener = nullptr;
        lastAddress.clear();
        launcher = "xdg-open";
    }
};

}  // namespace hl
