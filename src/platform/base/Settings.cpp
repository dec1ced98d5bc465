/*
 * Merges TOML files, environment variables and overrides into one key/value store and converts
 * values to the type a caller asks for. Parsing first fills a local map, which is copied into the
 * shared state under its mutex after everything has parsed. The typed getters go through one
 * lookup that also reports where the value came from, so a warning can name the source. Folder and
 * file lookups at the end build on that or on plain environment variables. Files have to be loaded
 * before the values they hold are asked for; until then the getters give their defaults.
 */
#include "platform/base/Settings.h"

#include <spdlog/spdlog.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

#ifndef HOLDLINE_RESOURCES_DIR
// Fallback for builds that do not define the resource folder; being relative, it is then resolved
// against the working directory.
#define HOLDLINE_RESOURCES_DIR "Resources"
#endif

namespace hl {

namespace {

using Value = std::variant<std::string, int64_t, double, bool>;

// A value keeps the type it had in the TOML text, so a getter can tell the number 1 from the text
// "1".
struct Entry {
    Value value;
    std::string source;  // where the value came from, for warnings
};

using EntryMap = std::map<std::string, Entry, std::less<>>;

// The mutex guards both maps. They stay apart because the environment ranks between them: an
// override beats it, a file entry does not.
struct State {
    std::mutex mutex;
    EntryMap files;
    // Overrides are plain text whatever they mean, so the getters parse them just as they parse
    // environment variables. The transparent comparator lets find take a string_view without
    // building a string.
    std::map<std::string, std::string, std::less<>> overrides;
};

// A function-local static is built on first use, and C++ makes that thread-safe, so settings work
// even when called during another file's static initialisation.
State& GetState() {
    static State state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes of
    // 0x80 and up.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Treats a variable set to empty text like an unset one. Lookup does not use this: there an empty
// variable counts as a value and hides the file entry.
std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Turns nested tables into dotted keys by recursion: data_dir inside table game is stored as
// "game.data_dir". Assigning through out[key] makes a later file replace the entry of an earlier
// one, along with its source and type.
void Flatten(const toml::table& table, const std::string& prefix, const std::string& source,
             EntryMap& out) {
    for (auto&& [name, node] : table) {
        const std::string key =
            prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
        // An empty table leaves no entry, since only its leaves are stored.
        if (const auto* sub = node.as_table()) {
            Flatten(*sub, key, source, out);
        } else if (const auto* text = node.as_string()) {
            out[key] = Entry{text->get(), source};
        } else if (const auto* integer = node.as_integer()) {
            out[key] = Entry{integer->get(), source};
        } else if (const auto* real = node.as_floating_point()) {
            out[key] = Entry{real->get(), source};
        } else if (const auto* flag = node.as_boolean()) {
            out[key] = Entry{flag->get(), source};
        } else if (node.is_array()) {
            spdlog::warn("Settings {}: '{}' is an array; arrays are not supported, ignored", source,
                         key);
        } else {
            // Dates and times are kept as their TOML text.
            std::ostringstream text;
            // The node has one type, so just one of these three casts yields a pointer and writes
            // text.
            if (const auto* date = node.as_date()) text << *date;
            if (const auto* time = node.as_time()) text << *time;
            if (const auto* dateTime = node.as_date_time()) text << *dateTime;
            out[key] = Entry{text.str(), source};
        }
    }
}

// The key written on a line of TOML text, "" when the line has none.
std::string KeyOnLine(std::string_view document, size_t lineNumber) {
    // Skips lineNumber - 1 newlines, so start ends at the first byte of the wanted line, or at
    // npos when the document has fewer lines.
    size_t start = 0;
    for (size_t line = 1; line < lineNumber && start != std::string_view::npos; ++line) {
        start = document.find('\n', start);
        if (start != std::string_view::npos) ++start;
    }
    if (start == std::string_view::npos) return {};
    // On the last line find gives npos; npos - start is still a huge count, which substr cuts to
    // what remains.
    std::string_view line = document.substr(start, document.find('\n', start) - start);
    // The table header above the line is not looked for. IsSecret judges the last segment of a
    // key, so the bare name before '=' is enough.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    return std::string(Trim(line.substr(0, equals)));
}

// Parses one document into out, turning the parser's exception into a SettingsError that names
// source, line and column. Callers pass a local map, so a throw cannot leave half a file in the
// shared state.
void ParseInto(std::string_view document, const std::string& source, EntryMap& out) {
    try {
        const toml::table table = toml::parse(document, source);
        Flatten(table, "", source, out);
    } catch (const toml::parse_error& error) {
        const auto& begin = error.source().begin;
        std::string reason(error.description());
        // The parser may quote the offending text; never let that be part of a secret.
        if (Settings::IsSecret(KeyOnLine(document, begin.line))) {
            reason = "malformed value of a secret key (not shown)";
        }
        throw SettingsError("Settings file '" + source + "' line " + std::to_string(begin.line) +
                            ", column " + std::to_string(begin.column) + ": " + reason +
                            ". Fix the file, or move it aside to use the defaults.");
    }
}

// A copy of the found value, so callers can go on using it after the lock is released, even if
// another thread replaces the entry.
struct Raw {
    Value value;
    std::string source;
};

// Checks override, environment and files in that order and returns the first hit together with a
// phrase for messages, such as "environment variable HOLDLINE_GAME_DATA_DIR".
std::optional<Raw> Lookup(std::string_view key) {
    State& state = GetState();
    {
        // The lock covers just this block and is taken again for the files; std::mutex is not
        // recursive, so both guards in one scope would deadlock.
        std::lock_guard lock(state.mutex);
        if (auto it = state.overrides.find(key); it != state.overrides.end()) {
            return Raw{it->second, "an override"};
        }
    }
    const std::string envName = Settings::EnvironmentName(key);
    if (const char* env = std::getenv(envName.c_str())) {
        return Raw{std::string(env), "environment variable " + envName};
    }
    std::lock_guard lock(state.mutex);
    if (auto it = state.files.find(key); it != state.files.end()) {
        return Raw{it->second.value, it->second.source};
    }
    return std::nullopt;
}

// Renders a value for GetString and for messages. Doubles use the shortest text that reads back
// the same, so 0.5 gives "0.5" and 2.0 gives "2".
std::string ToText(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<int64_t>(&value)) return std::to_string(*integer);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
    // to_chars writes no terminating zero, so the end pointer has to bound the string.
    return std::string(buffer, result.ptr);
}

// Accepts the text only if the whole of it is one number: "12" passes, while "12abc" stops early
// and "" has no digits, so both give nullopt. from_chars ignores the locale and takes no leading
// '+'.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string lower = Lower(Trim(text));
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return std::nullopt;
}

// The shared ending of the numeric and bool getters when a value exists but does not convert. It
// logs the source and returns the caller's default, so a bad value does not stop the program.
template <typename T>
T WrongType(std::string_view key, const Raw& raw, std::string_view wanted, T def) {
    if (Settings::IsSecret(key)) {
        spdlog::warn("Setting '{}' from {} is not {} (value hidden); using the default", key,
                     raw.source, wanted);
    } else {
        spdlog::warn("Setting '{}' from {} is not {}: '{}'; using the default", key, raw.source,
                     wanted, ToText(raw.value));
    }
    return def;
}

}  // namespace

// Reads and parses the whole list before taking the lock. If the second of two files is malformed,
// the first one's entries are dropped with the local map.
void Settings::Load(const std::vector<std::filesystem::path>& files) {
    EntryMap loaded;
    for (const auto& file : files) {
        std::error_code ec;
        // An empty path is what UserSettingsFile returns when it finds no location, so its result
        // can be passed in unchecked. The error_code overload reports through ec instead of
        // throwing.
        if (file.empty() || !std::filesystem::exists(file, ec)) {
            spdlog::debug("Settings file '{}' not found, skipped", file.string());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::string content;
        // On Linux a directory can be opened as a stream, so an open stream alone does not prove
        // there is a file to read.
        if (in && !std::filesystem::is_directory(file, ec)) {
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (!in || in.bad() || std::filesystem::is_directory(file, ec)) {
            throw SettingsError("Settings file '" + file.string() +
                                "' cannot be read. Check its permissions, or move it aside to "
                                "use the defaults.");
        }
        ParseInto(content, file.string(), loaded);
        spdlog::info("Settings read from '{}'", file.string());
    }
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Merges key by key: entries from earlier loads that these files do not mention stay in place.
    for (auto& [key, entry] : loaded) state.files[key] = std::move(entry);
}

void Settings::LoadFromString(std::string_view toml, std::string_view sourceName) {
    EntryMap loaded;
    ParseInto(toml, std::string(sourceName), loaded);
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    for (auto& [key, entry] : loaded) state.files[key] = std::move(entry);
}

// Clears files and overrides; environment variables still apply afterwards.
void Settings::Reset() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.files.clear();
    state.overrides.clear();
}

// Has no wrong-type case, because each stored type has a text form: the integer 42 comes back as
// "42".
std::string Settings::GetString(std::string_view key, std::string_view def) {
    const auto raw = Lookup(key);
    return raw ? ToText(raw->value) : std::string(def);
}

// A TOML float is refused even when whole: 3.0 logs a warning and gives the default. Text from an
// override or the environment is parsed, so "3" works.
int64_t Settings::GetInt(std::string_view key, int64_t def) {
    const auto raw = Lookup(key);
    if (!raw) return def;
    if (const auto* integer = std::get_if<int64_t>(&raw->value)) return *integer;
    if (const auto* text = std::get_if<std::string>(&raw->value)) {
        if (auto parsed = ParseNumber<int64_t>(*text)) return *parsed;
    }
    return WrongType(key, *raw, "an integer", def);
}

double Settings::GetFloat(std::string_view key, double def) {
    const auto raw = Lookup(key);
    if (!raw) return def;
    if (const auto* real = std::get_if<double>(&raw->value)) return *real;
    // Integers are widened, so a file may say 2 where 2.0 is meant.
    if (const auto* integer = std::get_if<int64_t>(&raw->value)) {
        return static_cast<double>(*integer);
    }
    if (const auto* text = std::get_if<std::string>(&raw->value)) {
        if (auto parsed = ParseNumber<double>(*text)) return *parsed;
    }
    return WrongType(key, *raw, "a number", def);
}

bool Settings::GetBool(std::string_view key, bool def) {
    const auto raw = Lookup(key);
    if (!raw) return def;
    if (const auto* flag = std::get_if<bool>(&raw->value)) return *flag;
    if (const auto* integer = std::get_if<int64_t>(&raw->value)) {
        // Other integers, such as 2, fall through to the warning instead of counting as true.
        if (*integer == 0 || *integer == 1) return *integer == 1;
    }
    if (const auto* text = std::get_if<std::string>(&raw->value)) {
        if (auto parsed = ParseBool(*text)) return *parsed;
    }
    return WrongType(key, *raw, "true or false", def);
}

// Tells that some value exists, not that it converts; a getter may still warn and return its
// default.
bool Settings::Has(std::string_view key) { return Lookup(key).has_value(); }

void Settings::Set(std::string_view key, std::string value) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.overrides[std::string(key)] = std::move(value);
}

bool Settings::IsSecret(std::string_view key) {
    // Only the part after the last dot counts: "net.api_key" is secret, "token.count" is not. The
    // match is a substring one, so "input.keyboard" is treated as secret too.
    const size_t dot = key.rfind('.');
    const std::string last = Lower(dot == std::string_view::npos ? key : key.substr(dot + 1));
    for (std::string_view word : {"secret", "key", "password", "token"}) {
        if (last.find(word) != std::string::npos) return true;
    }
    return false;
}

// Maps "game.data_dir" to HOLDLINE_GAME_DATA_DIR. Different keys can share a variable: "a.b",
// "a-b" and "a_b" all give HOLDLINE_A_B.
std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "HOLDLINE_";
    for (char c : key) {
        if (c == '.' || c == '-') {
            name += '_';
        } else {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

std::filesystem::path Settings::GetFolder(std::string_view key) {
    namespace fs = std::filesystem;
    const auto raw = Lookup(key);
    if (!raw) return {};
    const auto* text = std::get_if<std::string>(&raw->value);
    if (text == nullptr) {
        throw SettingsError("Setting '" + std::string(key) + "' from " + raw->source +
                            " must be a text naming a folder, not " + ToText(raw->value) +
                            ". Write it in quotes, for example \"/home/me/holdline\".");
    }
    if (text->empty()) return {};
    fs::path folder(*text);
    // "~name/..." is not expanded; it stays relative and is refused below.
    if (*text == "~" || text->rfind("~/", 0) == 0) {
        const auto home = NonEmptyEnv("HOME");
        if (!home) {
            throw SettingsError("Setting '" + std::string(key) + "' from " + raw->source +
                                " starts with ~ but HOME is not set. Write the full path.");
        }
        // substr(2) drops the slash as well as the tilde, because joining a path that starts with
        // '/' would discard the home folder.
        folder = *text == "~" ? fs::path(*home) : fs::path(*home) / text->substr(2);
    }
    if (!folder.is_absolute()) {
        throw SettingsError("Setting '" + std::string(key) + "' from " + raw->source +
                            " is the relative path '" + *text +
                            "', which would change with the folder the game is started from. "
                            "Write an absolute path (or one starting with ~/).");
    }
    // Normalises the text alone, "/a/../b" to "/b"; the disk is not consulted, so the folder need
    // not exist.
    return folder.lexically_normal();
}

std::filesystem::path Settings::DataDirectory() {
    namespace fs = std::filesystem;
    // An unusable game.data_dir throws from GetFolder and is not caught here, so progress does not
    // silently land in another folder.
    if (fs::path configured = GetFolder("game.data_dir"); !configured.empty()) return configured;
    // XDG asks to ignore relative values.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "holdline";
    }
    if (auto home = NonEmptyEnv("HOME"); home && fs::path(*home).is_absolute()) {
        return fs::path(*home) / ".local/share/holdline";
    }
    throw SettingsError(
        "No folder for the player's progress: neither XDG_DATA_HOME nor HOME is set to an "
        "absolute path. Set HOME, or choose a folder with --data-dir or the setting "
        "game.data_dir.");
}

std::filesystem::path Settings::UserSettingsFile() {
    namespace fs = std::filesystem;
    // An explicit file is taken as given, relative or not, and its existence is not checked.
    if (auto explicitFile = NonEmptyEnv("HOLDLINE_CONFIG")) return fs::path(*explicitFile);
    if (auto xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "holdline" / "settings.toml";
    }
    if (auto home = NonEmptyEnv("HOME")) return fs::path(*home) / ".config/holdline/settings.toml";
    // Load skips an empty path, so having no home is not an error here, unlike in DataDirectory.
    return {};
}

std::filesystem::path Settings::DefaultSettingsFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const fs::path exeDir = ExecutableDirectory(); !exeDir.empty()) {
        const fs::path beside = exeDir / "config" / "settings.toml";
        if (fs::is_regular_file(beside, ec)) return beside;
    }
    // Returned without checking that it exists. Normalising turns
    // "Resources/../config/settings.toml" into "config/settings.toml", so it works even where the
    // resource folder itself is absent.
    return (fs::path(HOLDLINE_RESOURCES_DIR) / ".." / "config" / "settings.toml")
        .lexically_normal();
}

std::filesystem::path Settings::ExecutableDirectory() {
    std::error_code ec;
    // Linux exposes the running program as this symlink. Elsewhere the read fails, ec is set and
    // the result is an empty path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace hl
