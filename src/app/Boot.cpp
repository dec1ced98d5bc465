#include "app/Boot.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "app/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/scene/Resources.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

// Held until Shutdown (or the process ends), so that a second game on the folder is refused.
std::unique_ptr<DataFolderLock>& HeldLock() {
    static std::unique_ptr<DataFolderLock> lock;
    return lock;
}

}  // namespace

bool Boot(const BootOptions& options, std::string* error) {
    if (!options.logLevel.empty()) SetLogLevel(options.logLevel);  // before the settings speak
    try {
        std::vector<std::filesystem::path> files{Settings::DefaultSettingsFile()};
        files.push_back(options.configFile.empty() ? Settings::UserSettingsFile()
                                                   : options.configFile);
        if (!options.configFile.empty() && !std::filesystem::exists(options.configFile)) {
            *error = "settings file '" + options.configFile.string() + "' does not exist";
            return false;
        }
        Settings::Load(files);
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    // A relative folder on the command line means one under the current directory.
    if (!options.dataDir.empty())
        Settings::Set("game.data_dir", std::filesystem::absolute(options.dataDir).string());
    std::filesystem::path dataDir, resourcesDir;
    try {
        dataDir = Settings::DataDirectory();
        resourcesDir = options.resourcesDir.empty()
                           ? Settings::GetFolder("game.resources_dir")
                           : std::filesystem::absolute(options.resourcesDir);
        // Before the log file: a second game must not write into the first one's log either.
        auto& lock = HeldLock();
        if (!lock || lock->Folder() != dataDir) {
            lock.reset();
            lock = std::make_unique<DataFolderLock>(dataDir);
        }
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    InitLogging(dataDir, options.logLevel.empty() ? Settings::GetString("game.log_level", "info")
                                                  : options.logLevel);
    if (!Resources::Locate(resourcesDir, error)) return false;
    try {
        Prefs::Open(dataDir / "holdline.db");
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    RegisterPlatformComponents();
    RegisterGameComponents();
    spdlog::info("data directory: {}", dataDir.string());
    return true;
}

void Shutdown() {
    if (Prefs::IsOpen()) {
        Prefs::Save();
        Prefs::Close();
    }
    HeldLock().reset();
    spdlog::shutdown();
}

}  // namespace hl
