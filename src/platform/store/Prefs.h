#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hl {

// Raised when a preferences file cannot be opened or is not a sound preferences database.
// The message names the file and the fix; the file itself is left untouched.
struct PrefsError : std::runtime_error {
    using runtime_error::runtime_error;
};

// One open preferences database (SQLite, WAL mode).
//
// An entry holds either an integer or a text; setting one kind replaces the other, and reading
// an entry as the other kind gives the default. Writes gather in a transaction that `Save()`
// commits; destroying the store without `Save()` rolls them back, so the file only ever holds
// whole saves. Write and read failures after opening are logged and never thrown: the frame
// loop keeps running with defaults. Main thread only.
class PrefsStore {
  public:
    // Opens or creates the database, creating its directory if missing.
    // Throws PrefsError if the file cannot be opened, is damaged or belongs to something else.
    explicit PrefsStore(const std::filesystem::path& file);
    // A store that lives only as long as this object; File() is empty.
    static std::unique_ptr<PrefsStore> OpenInMemory();
    ~PrefsStore();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits every write since the last save.
    void Save();
    const std::filesystem::path& File() const { return file_; }

  private:
    struct InMemoryTag {};
    explicit PrefsStore(InMemoryTag);

    void OpenDatabase(const std::string& target, bool inMemory);
    void PrepareSchema(bool inMemory);
    void PrepareStatements();
    bool BeginWrite();
    [[noreturn]] void Fail(std::string_view what) const;
    std::string Describe() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setText_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

// The process's current preferences store. Used before Open, it falls back to an in-memory
// store (and warns once) so that nothing crashes, but nothing written then is kept.
class Prefs {
  public:
    // Replaces the current store; unsaved writes of the previous one are dropped.
    static void Open(const std::filesystem::path& file);
    static void OpenInMemory();
    // Closes the current store without saving.
    static void Close();
    static bool IsOpen();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace hl
