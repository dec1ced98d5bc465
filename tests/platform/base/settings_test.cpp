/*
 * Checks how settings are looked up and refused: a value given with Set wins over the environment,
 * which wins over files, and later files win over earlier ones. Tests write small TOML files or
 * pass text, change environment variables through a guard, and read values back by dotted key.
 * Settings are process-wide, so the fixture resets them before and after each test and removes the
 * variables that would interfere. Other tests cover error messages, the hiding of secrets in
 * errors and logs, and the choice of folders.
 */
#include "platform/base/Settings.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
  public:
    // A variable that did not exist before is removed again, not set to empty text, because
    // programs can tell the two apart.
    ~EnvGuard() {
        for (const auto& [name, old] : saved_) {
            if (old) {
                ::setenv(name.c_str(), old->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // The old value is recorded only on the first change of a name. Recording it again would save
    // the test's own value and restore that at the end. A null value removes the variable.
    void Set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Routes the default logger into a string for the duration of a test.
class LogCapture {
  public:
    // The previous logger is kept and put back by the destructor. That body runs before the
    // members are destroyed, so the default logger no longer writes to the stream when the stream
    // goes away.
    LogCapture() : previous_(spdlog::default_logger()) {
        // The sink holds a reference to the stream, not a copy, which is why Text can read the
        // messages as they come in.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string Text() const { return stream_.str(); }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// The temporary stream is closed at the end of the statement, so the text is on disk before a test
// loads the file.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Starts each test with no settings loaded and without the listed variables.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::Reset();
        // Variables set in the shell that runs the tests would override the files under test. They
        // are removed through the guard, so the shell's values return when the fixture is
        // destroyed.
        for (const char* name :
             {"HOLDLINE_WINDOW_WIDTH", "HOLDLINE_WINDOW_FULLSCREEN", "HOLDLINE_GAME_SCALE",
              "HOLDLINE_PAYMENT_APP_KEY", "HOLDLINE_PAYMENT_ADDRESS", "HOLDLINE_GAME_DATA_DIR",
              "HOLDLINE_PAYMENT_SIGNING_SECRET", "HOLDLINE_PAYMENT_DECRYPTION_KEY"}) {
            env_.Set(name, nullptr);
        }
    }
    void TearDown() override { Settings::Reset(); }

    TempDir dir_;
    EnvGuard env_;
};

TEST_F(SettingsTest, LaterFilesOverrideEarlierOnesAndMissingFilesAreSkipped) {
    const fs::path base = dir_.path() / "base.toml";
    const fs::path user = dir_.path() / "user.toml";
    WriteFile(base, "[window]\nwidth = 1280\nheight = 720\n[support]\nemail = \"a@b.example\"\n");
    WriteFile(user, "[window]\nwidth = 1920\n[payment]\napp_key = \"from-user-file\"\n");

    // The override works per key, not per table: the user file replaces the width of 1280 by 1920,
    // while the height of 720 from the same table survives. The missing file between them must not
    // stop the load.
    Settings::Load({base, dir_.path() / "missing.toml", user});

    EXPECT_EQ(Settings::GetInt("window.width"), 1920);
    EXPECT_EQ(Settings::GetInt("window.height"), 720);
    EXPECT_EQ(Settings::GetString("support.email"), "a@b.example");
    EXPECT_EQ(Settings::GetString("payment.app_key"), "from-user-file");
    EXPECT_FALSE(Settings::Has("window.depth"));
    EXPECT_EQ(Settings::GetInt("window.depth", 32), 32);
}

TEST_F(SettingsTest, ValuesConvertOnlyWhereTheMeaningIsClear) {
    Settings::LoadFromString(
        "[a]\ni = 60\nf = 1.5\nb = true\ns = \"text\"\nnum_text = \"42\"\none = 1\n"
        "[a.deep]\nx = 3\n",
        "test.toml");
    EXPECT_EQ(Settings::GetInt("a.i"), 60);
    // A whole number may be read as a floating value, since nothing is lost. The opposite, 1.5
    // read as an integer, gives the default further down instead of being cut to 1.
    EXPECT_DOUBLE_EQ(Settings::GetFloat("a.i"), 60.0);
    EXPECT_DOUBLE_EQ(Settings::GetFloat("a.f"), 1.5);
    EXPECT_TRUE(Settings::GetBool("a.b"));
    // The number 1 is accepted as true, matching the environment, where "1" means true as well.
    EXPECT_TRUE(Settings::GetBool("a.one"));
    EXPECT_EQ(Settings::GetString("a.s"), "text");
    // Numbers and texts convert both ways where the text is a complete number: 60 reads as "60",
    // and "42" reads as 42.
    EXPECT_EQ(Settings::GetString("a.i"), "60");
    EXPECT_EQ(Settings::GetInt("a.num_text"), 42);
    EXPECT_EQ(Settings::GetInt("a.deep.x"), 3);
    // Wrong kinds give the default.
    EXPECT_EQ(Settings::GetInt("a.f", -1), -1);
    EXPECT_EQ(Settings::GetInt("a.s", -1), -1);
    EXPECT_EQ(Settings::GetBool("a.s", true), true);
    EXPECT_EQ(Settings::GetBool("a.i", true), true);
}

TEST_F(SettingsTest, EnvironmentOverridesFilesAndParsesAsAsked) {
    Settings::LoadFromString(
        "[window]\nwidth = 1280\nfullscreen = false\n[game]\nscale = 1.0\n"
        "[payment]\naddress = \"http://127.0.0.1:8089\"\n",
        "defaults");
    struct Case {
        const char* env;
        const char* value;
        std::string key;
        std::string kind;
        std::string expected;
    };
    // The variable name is the key in capitals with dots turned into underscores, after a common
    // prefix. Spaces around a number are ignored, but "12px" is refused as a whole. A value that
    // can't be parsed gives the caller's default, here -1, and does not fall back to the file's
    // 1280.
    const Case cases[] = {
        {"HOLDLINE_WINDOW_WIDTH", "1920", "window.width", "int", "1920"},
        {"HOLDLINE_WINDOW_WIDTH", " 800 ", "window.width", "int", "800"},
        {"HOLDLINE_WINDOW_WIDTH", "wide", "window.width", "int", "-1"},
        {"HOLDLINE_WINDOW_WIDTH", "12px", "window.width", "int", "-1"},
        {"HOLDLINE_WINDOW_FULLSCREEN", "true", "window.fullscreen", "bool", "1"},
        {"HOLDLINE_WINDOW_FULLSCREEN", "1", "window.fullscreen", "bool", "1"},
        {"HOLDLINE_WINDOW_FULLSCREEN", "FALSE", "window.fullscreen", "bool", "0"},
        {"HOLDLINE_WINDOW_FULLSCREEN", "maybe", "window.fullscreen", "bool", "1"},
        {"HOLDLINE_GAME_SCALE", "2.5", "game.scale", "float", "2.5"},
        {"HOLDLINE_GAME_SCALE", "x2", "game.scale", "float", "-1"},
        {"HOLDLINE_PAYMENT_ADDRESS", "https://pay.example", "payment.address", "string",
         "https://pay.example"},
        {"HOLDLINE_PAYMENT_APP_KEY", "k-123", "payment.app_key", "string", "k-123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + "=" + c.value);
        // Set after the file was loaded and still seen, so the environment is consulted on lookup
        // and not captured by the load.
        env_.Set(c.env, c.value);
        // payment.app_key is in no loaded text, so for that row the environment alone makes the
        // key exist.
        EXPECT_TRUE(Settings::Has(c.key));
        std::string got;
        if (c.kind == "int") got = std::to_string(Settings::GetInt(c.key, -1));
        // The default is true, so "FALSE" giving 0 proves that it was parsed regardless of case,
        // while "maybe" giving 1 shows the default being used.
        if (c.kind == "bool") got = Settings::GetBool(c.key, true) ? "1" : "0";
        if (c.kind == "float") got = std::to_string(Settings::GetFloat(c.key, -1));
        if (c.kind == "string") got = Settings::GetString(c.key, "-");
        // std::to_string writes 2.5 as "2.500000", so floating values are compared as numbers and
        // not as text.
        if (c.kind == "float") {
            EXPECT_DOUBLE_EQ(std::stod(got), std::stod(c.expected));
        } else {
            EXPECT_EQ(got, c.expected);
        }
        env_.Set(c.env, nullptr);
    }
    // With the variables removed, the file's value shows through again; an override never altered
    // it.
    EXPECT_EQ(Settings::GetInt("window.width"), 1280);
}

TEST_F(SettingsTest, SetOverridesEnvironmentAndFiles) {
    Settings::LoadFromString("[window]\nwidth = 1280\n", "defaults");
    env_.Set("HOLDLINE_WINDOW_WIDTH", "1920");
    Settings::Set("window.width", "640");
    EXPECT_EQ(Settings::GetInt("window.width"), 640);
    // Reset drops both the value from Set and the loaded text. The environment is not part of that
    // state, so 1920 is what remains.
    Settings::Reset();
    EXPECT_EQ(Settings::GetInt("window.width"), 1920);
}

TEST_F(SettingsTest, MalformedFileNamesFileAndLineAndChangesNothing) {
    const fs::path good = dir_.path() / "good.toml";
    const fs::path bad = dir_.path() / "bad.toml";
    WriteFile(good, "[window]\nwidth = 1000\n");
    // The doubled equals sign stands on the third line, after a valid table header and a valid
    // key, so the reported line must be the place of the error and not the start of the file.
    WriteFile(bad, "[window]\nheight = 720\nwidth = = 3\n");
    try {
        Settings::Load({good, bad});
        // FAIL records the failure and returns from the test; it doesn't throw, so the handler
        // below sees only errors raised by Load.
        FAIL() << "malformed file accepted";
    } catch (const SettingsError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(bad.string()), std::string::npos) << message;
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    }
    // All or nothing: the good file before it was not applied either.
    EXPECT_FALSE(Settings::Has("window.width"));

    EXPECT_THROW(Settings::LoadFromString("[a\n", "inline.toml"), SettingsError);
    EXPECT_THROW(Settings::Load({dir_.path()}), SettingsError);  // a directory is not a file
}

TEST_F(SettingsTest, MalformedSecretValueIsNotQuotedInTheError) {
    try {
        Settings::LoadFromString("[payment]\nsigning_secret = s3cr3tValue\n", "user.toml");
        FAIL() << "malformed file accepted";
    } catch (const SettingsError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
    }
}

TEST_F(SettingsTest, SecretKeysAreRecognisedAndNeverLogged) {
    // Case does not matter, as account.PASSWORD shows. The last part of the key decides:
    // keys.address is not secret although its table is called keys.
    const std::pair<const char*, bool> keys[] = {
        {"payment.app_key", true},
        {"payment.signing_secret", true},
        {"payment.decryption_key", true},
        {"account.PASSWORD", true},
        {"api.token", true},
        {"payment.address", false},
        {"store.link_app_store", false},
        {"keys.address", false},
        {"support.email", false},
    };
    for (const auto& [key, secret] : keys) EXPECT_EQ(Settings::IsSecret(key), secret) << key;

    // Neither value is a number, so both reads give the default of 5 and log a complaint. For the
    // ordinary key the complaint quotes the value; for the secret one it may name only the key.
    env_.Set("HOLDLINE_PAYMENT_APP_KEY", "s3cr3t-not-a-number");
    env_.Set("HOLDLINE_WINDOW_WIDTH", "plain-not-a-number");
    LogCapture capture;
    EXPECT_EQ(Settings::GetInt("payment.app_key", 5), 5);
    EXPECT_EQ(Settings::GetInt("window.width", 5), 5);
    const std::string log = capture.Text();
    EXPECT_NE(log.find("payment.app_key"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
    EXPECT_NE(log.find("plain-not-a-number"), std::string::npos) << log;
}

TEST_F(SettingsTest, ShippedDefaultsParseAndHoldNoSecrets) {
    const fs::path file = Settings::DefaultSettingsFile();
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    Settings::Load({file});
    EXPECT_EQ(Settings::GetInt("window.width"), 1280);
    EXPECT_EQ(Settings::GetInt("window.height"), 720);
    // Asked with a default of true, so a missing key would fail here instead of passing as false.
    EXPECT_FALSE(Settings::GetBool("window.fullscreen", true));
    EXPECT_EQ(Settings::GetInt("game.target_frame_rate"), 60);
    EXPECT_EQ(Settings::GetInt("rating.times_level_complete_to_show"), 5);
    EXPECT_EQ(Settings::GetString("payment.address"), "http://127.0.0.1:8089/api/v1/");
    EXPECT_FALSE(Settings::GetString("store.link_google_play").empty());
    // The fixture has removed the matching variables, so Has answers for the shipped file alone.
    for (const char* key :
         {"payment.app_key", "payment.signing_secret", "payment.decryption_key"}) {
        EXPECT_FALSE(Settings::Has(key)) << key;
    }
}

TEST_F(SettingsTest, DirectoriesFollowSettingThenXdgThenHome) {
    // A fixed home folder makes the expected paths independent of the account that runs the tests.
    env_.Set("HOME", "/home/player");
    env_.Set("XDG_DATA_HOME", nullptr);
    env_.Set("XDG_CONFIG_HOME", nullptr);
    env_.Set("HOLDLINE_CONFIG", nullptr);
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/home/player/.local/share/holdline"));
    EXPECT_EQ(Settings::UserSettingsFile(),
              fs::path("/home/player/.config/holdline/settings.toml"));

    env_.Set("XDG_DATA_HOME", "/xdg/data");
    env_.Set("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/xdg/data/holdline"));
    EXPECT_EQ(Settings::UserSettingsFile(), fs::path("/xdg/config/holdline/settings.toml"));

    // A relative path here is ignored and the home folder is used again. This differs from a
    // relative game.data_dir, which is refused with an error.
    env_.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/home/player/.local/share/holdline"));

    // Names the settings file itself, not a folder, so nothing is appended, and it wins over
    // XDG_CONFIG_HOME, which is still set.
    env_.Set("HOLDLINE_CONFIG", "/etc/holdline.toml");
    EXPECT_EQ(Settings::UserSettingsFile(), fs::path("/etc/holdline.toml"));

    // A leading ~ is replaced by the home folder. The path is taken as given, without the
    // application's own folder name that is added to the XDG and home locations.
    Settings::Set("game.data_dir", "~/games/holdline");
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/home/player/games/holdline"));
    Settings::Set("game.data_dir", "/srv/holdline");
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/srv/holdline"));
}

TEST_F(SettingsTest, FolderSettingsMustBeAbsoluteTexts) {
    env_.Set("HOME", "/home/player");
    env_.Set("HOLDLINE_GAME_DATA_DIR", nullptr);
    struct Case {
        const char* toml;
        std::optional<std::string> folder;  // none: refused
        const char* because;                // in the refusal
    };
    // Accepted paths are tidied, so '/srv/a/../holdline' becomes '/srv/holdline', while a trailing
    // slash is kept. A number or a boolean is refused and not turned into a folder name, although
    // GetString would convert a number.
    const std::vector<Case> cases = {
        {"data_dir = '/srv/holdline/'", "/srv/holdline/", ""},
        {"data_dir = '/srv/a/../holdline'", "/srv/holdline", ""},
        {"data_dir = '~/games'", "/home/player/games", ""},
        {"data_dir = ''", "/home/player/.local/share/holdline", ""},
        {"data_dir = 'saves'", std::nullopt, "relative path 'saves'"},
        {"data_dir = './saves'", std::nullopt, "absolute path"},
        {"data_dir = 5", std::nullopt, "must be a text"},
        {"data_dir = true", std::nullopt, "must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        Settings::Reset();
        Settings::LoadFromString(std::string("[game]\n") + c.toml, "mine.toml");
        try {
            const fs::path folder = Settings::DataDirectory();
            // As with FAIL, a failed ASSERT returns and does not throw, so a path accepted by
            // mistake is not taken for a refusal.
            ASSERT_TRUE(c.folder.has_value()) << "accepted " << folder;
            EXPECT_EQ(folder, fs::path(*c.folder));
        } catch (const SettingsError& error) {
            const std::string message = error.what();
            EXPECT_FALSE(c.folder.has_value()) << message;
            // A refusal has to tell the user which key is wrong, where it was set and why, so all
            // three are looked for.
            EXPECT_NE(message.find("game.data_dir"), std::string::npos) << message;
            EXPECT_NE(message.find("mine.toml"), std::string::npos) << message;
            EXPECT_NE(message.find(c.because), std::string::npos) << message;
        }
    }
    Settings::Reset();
    // The rule also holds for a value that comes from the environment, and for folders other than
    // the data folder.
    env_.Set("HOLDLINE_GAME_RESOURCES_DIR", "relative/Resources");
    EXPECT_THROW(Settings::GetFolder("game.resources_dir"), SettingsError);
    env_.Set("HOLDLINE_GAME_RESOURCES_DIR", nullptr);
    // Without a setting, GetFolder returns an empty path. The fallback to the home folder belongs
    // to DataDirectory.
    EXPECT_EQ(Settings::GetFolder("game.resources_dir"), fs::path());
}

TEST_F(SettingsTest, NoHomeAndNoSettingIsRefusedInsteadOfUsingTheCurrentFolder) {
    env_.Set("HOME", nullptr);
    env_.Set("XDG_DATA_HOME", nullptr);
    env_.Set("HOLDLINE_GAME_DATA_DIR", nullptr);
    // With no setting, no XDG folder and no home there is nothing absolute to build on, so the
    // call throws. An explicit absolute setting is enough on its own, as the next step shows.
    EXPECT_THROW(Settings::DataDirectory(), SettingsError);
    Settings::Set("game.data_dir", "/srv/holdline");
    EXPECT_EQ(Settings::DataDirectory(), fs::path("/srv/holdline"));
}

}  // namespace
}  // namespace hl
