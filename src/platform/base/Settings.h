#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

// Raised when a settings file cannot be read or parsed; the message names file, line and reason.
struct SettingsError : std::runtime_error {
    using runtime_error::runtime_error;
};

// Process-wide settings, read once at start-up.
//
// Keys are "section.name". A value is looked up, first match wins, in: `Set` overrides, the
// environment variable HOLDLINE_<KEY> (upper case, '.' and '-' as '_', read at each Get so that
// tests can change it), then the loaded files, later files over earlier ones. A value of the
// wrong type logs a warning and gives the default. Values of secret keys are never logged.
class Settings {
  public:
    // Layers the files in order over what is loaded already; a missing file is skipped.
    // All or nothing: a malformed file throws and leaves the settings unchanged.
    static void Load(const std::vector<std::filesystem::path>& files);
    static void LoadFromString(std::string_view toml, std::string_view sourceName);
    static void Reset();

    static std::string GetString(std::string_view key, std::string_view def = "");
    static int64_t GetInt(std::string_view key, int64_t def = 0);
    static double GetFloat(std::string_view key, double def = 0);
    // Accepts true/false and 1/0 (texts or numbers).
    static bool GetBool(std::string_view key, bool def = false);
    static bool Has(std::string_view key);
    // Highest-priority value: command-line overrides and tests.
    static void Set(std::string_view key, std::string value);

    // Keys whose last segment contains "secret", "key", "password" or "token".
    static bool IsSecret(std::string_view key);
    static std::string EnvironmentName(std::string_view key);

    // A folder named by a setting, empty when unset or empty. "~" and "~/..." start at $HOME.
    // Throws SettingsError, naming the key and where its value came from, when the value is not
    // a text or not an absolute path (a relative one would depend on where the game started).
    static std::filesystem::path GetFolder(std::string_view key);

    // "game.data_dir", else $XDG_DATA_HOME/holdline, else $HOME/.local/share/holdline. Always
    // absolute; throws SettingsError when game.data_dir is unusable or no home is known.
    static std::filesystem::path DataDirectory();
    // $HOLDLINE_CONFIG, else $XDG_CONFIG_HOME/holdline/settings.toml, else
    // $HOME/.config/holdline/settings.toml.
    static std::filesystem::path UserSettingsFile();
    // The defaults shipped with the game: config/settings.toml beside the executable, else the
    // one in the source tree the game was built from.
    static std::filesystem::path DefaultSettingsFile();
    // The folder of the running executable, empty if the system does not tell.
    static std::filesystem::path ExecutableDirectory();
};

}  // namespace hl
