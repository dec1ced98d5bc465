/*
 * Hands a web or mail address to the system. Open checks the address, records it in lastAddress,
 * then takes the first way that applies: the opener callback, a log line when there is no display,
 * or a real launch. On Linux the launch runs a command on a detached thread; elsewhere it goes
 * through SDL. The launch result is only logged, so true from Open means the address was accepted,
 * not that a browser appeared.
 */
#include "screens/SystemBrowser.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <thread>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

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
    // These two SDL drivers run video without showing anything on a screen.
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

bool Launch(const std::string& command, const std::string& address, spdlog::logger& log) {
#if defined(__linux__)
    // argv needs writable character pointers, hence the local copies of the const parameters.
    std::string cmd = command, arg = address;
    char* argv[] = {cmd.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why strerror gets rc and not errno.
    int rc = posix_spawnp(&pid, cmd.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log.warn("no browser could be started: {} is not available ({}); open {} by hand", command,
                 std::strerror(rc), address);
        return false;
    }
    int status = 0;
    // Blocks until the command exits and also reaps it, so no zombie process remains.
    if (waitpid(pid, &status, 0) != pid) return true;  // nobody left to ask
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    log.warn("no browser could be started: {} exited with {}; open {} by hand", command,
             WIFEXITED(status) ? WEXITSTATUS(status) : -1, address);
    return false;
#else
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    log.warn("no browser could be started ({}); open {} by hand", SDL_GetError(), address);
    return false;
#endif
}

}  // namespace

bool SystemBrowser::IsAllowedAddress(const std::string& address) {
    bool controls = std::any_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    if (controls) return false;
    // Something must follow the scheme: "mailto:" alone has 7 characters, not more than 7, and is
    // refused.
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
#if defined(__linux__)
    // SDL_OpenURL forgets xdg-open once it has forked, so a missing browser would go unnoticed.
    // The thread keeps the logger alive: it may report after the game has shut logging down.
    std::thread([command = launcher, address, log = spdlog::default_logger()] {
        Launch(command, address, *log);
    }).detach();
#else
    Launch(launcher, address, *spdlog::default_logger());
#endif
    return true;
}

bool SystemBrowser::LaunchAndWait(const std::string& command, const std::string& address) {
    return Launch(command, address, *spdlog::default_logger());
}

}  // namespace hl
