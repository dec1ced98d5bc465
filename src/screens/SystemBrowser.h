#pragma once
#include <functional>
#include <string>

namespace hl {

// Opens web addresses (store pages) and "mailto:" links with the system's own handler. Only
// http, https and mailto addresses are opened; anything else is refused and logged. The address is
// handed to SDL_OpenURL as one argument, never to a shell.
//
// Without a display (headless runs, tests) nothing is launched; the address is only recorded.
// Tests and tools may install `opener` to receive every accepted address instead.
struct SystemBrowser {
    static inline std::function<void(const std::string&)> opener;
    static inline std::string lastAddress;  // last accepted address, opened or not

    // True when the address was accepted (and handed to the opener or the system).
    static bool Open(const std::string& address);
    // http://, https:// or mailto: followed by something, without control characters.
    static bool IsAllowedAddress(const std::string& address);
    static void Reset() {
        opener = nullptr;
        lastAddress.clear();
    }
};

}  // namespace hl
