#include "screens/SystemBrowser.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace hl {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A real display is there to show a browser on.
bool HasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

bool SystemBrowser::IsAllowedAddress(const std::string& address) {
    bool controls = std::any_of(address.begin(), address.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    if (controls) return false;
    for (std::string_view scheme : {"https://", "http://", "mailto:"})
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

bool SystemBrowser::Open(const std::string& address) {
    if (!IsAllowedAddress(address)) {
        spdlog::warn("refused to open an address that is not an http(s) or mailto link");
        return false;
    }
    lastAddress = address;
    if (opener) {
        opener(address);
        return true;
    }
    if (!HasDisplay()) {
        spdlog::info("no display: not opening {}", address);
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0)
        spdlog::warn("the system could not open the address: {}", SDL_GetError());
    return true;
}

}  // namespace hl
