#pragma once

#include <filesystem>
#include <map>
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
// whole saves. Every write since the last successful commit is also kept in memory: when SQLite
// rolls a batch back (disk full, I/O error, a store that turned read-only), reads still see it
// and each later write or `Save()` replays it until a commit succeeds. Write and read failures
// after opening are logged and never thrown: the frame loop keeps running. Main thread only.
class PrefsStore {
  public:
    // Opens or creates the database, creating its directory if missing. A new store is created
    // inside one write transaction, so simultaneous first starts agree on one schema.
    // Throws PrefsError if the file cannot be opened or written (naming the file or folder that
    // blocks it), is damaged or belongs to something else.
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
    // Commits every write since the last successful save; false (logged) when the commit fails,
    // and the writes stay pending for the next one.
    bool Save();
    // Writes not yet committed.
    size_t UnsavedCount() const { return journal_.size() + (clearsAll_ ? 1 : 0); }
    const std::filesystem::path& File() const { return file_; }

    // Fault injection for tests: the next `count` commits fail the way a full disk makes them
    // fail (SQLite rolls the transaction back).
    void FailNextCommits(int count);

  private:
    struct InMemoryTag {};
    explicit PrefsStore(InMemoryTag);

    // An unsaved write: the value an entry will have, or its removal.
    struct Pending {
        enum class Kind { Int, Text, Deleted } kind;
        int ivalue = 0;
        std::string svalue;
    };

    void OpenDatabase(const std::string& target, bool inMemory);
    void PrepareSchema(bool inMemory);
    void PrepareStatements();
    void Write(std::string_view key, Pending pending);
    bool Apply(const std::string& key, const Pending& pending);
    bool ApplyDeleteAll();
    bool OpenBatch();
    void DropBatch();
    void ReportFailure(std::string_view what, std::string_view key);
    const Pending* FindPending(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailUnwritable(std::string_view reason) const;
    std::string Describe() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* setInt_ = nullptr;
    sqlite3_stmt* setText_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Writes since the last successful commit, replayed after SQLite drops a batch. While a
    // transaction is open it holds exactly these writes.
    std::map<std::string, Pending, std::less<>> journal_;
    bool clearsAll_ = false;  // DeleteAll since the last commit, applied before the journal
    bool failing_ = false;    // the last write or save failed; the next success is reported
    int failCommits_ = 0;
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
    static bool Save();
};

}  // namespace hl
