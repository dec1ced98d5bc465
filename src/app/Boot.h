#pragma once
#include <filesystem>
#include <string>

namespace hl {

struct BootOptions {
    std::filesystem::path dataDir;     // empty: the settings' data directory
    std::filesystem::path configFile;  // empty: the user settings file
    std::string logLevel;              // empty: the setting game.log_level
};

// Start-up shared by the desktop game and the headless runner: settings, logging, the persistent
// store and the component registry. Returns false with a message for the player on failure (a store
// that cannot be opened is never touched).
bool Boot(const BootOptions& options, std::string* error);
// Saves the store and closes it.
void Shutdown();

}  // namespace hl
