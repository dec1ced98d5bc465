#pragma once
#include <filesystem>
#include <string>

namespace hl {

struct BootOptions {
    std::filesystem::path dataDir;     // empty: the settings' data directory
    std::filesystem::path configFile;  // empty: the user settings file
    std::string logLevel;              // empty: the setting game.log_level
    // empty: the setting game.resources_dir, else Resources beside the executable, else the
    // source tree's
    std::filesystem::path resourcesDir;
};

// Start-up shared by the desktop game and the headless runner: settings, logging, the data
// folder's lock, the resource roots, the persistent store and the component registry. Returns
// false with a message for the player on failure: a second game on the same data folder, an
// unusable folder setting, a store that cannot be opened (which is never touched).
bool Boot(const BootOptions& options, std::string* error);
// Saves the store, closes it and releases the data folder.
void Shutdown();

}  // namespace hl
