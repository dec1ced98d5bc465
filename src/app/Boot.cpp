#include "app/Boot.h"

#include <spdlog/spdlog.h>

#include "app/GameComponents.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/store/Prefs.h"

namespace hl {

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
    if (!options.dataDir.empty())
        Settings::Set("game.data_dir", std::filesystem::absolute(options.dataDir).string());
    std::filesystem::path dataDir = Settings::DataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    InitLogging(dataDir, options.logLevel.empty() ? Settings::GetString("game.log_level", "info")
                                                  : options.logLevel);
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
    spdlog::shutdown();
}

}  // namespace hl
