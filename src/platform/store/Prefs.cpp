#include "platform/store/Prefs.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <climits>
#include <system_error>
#include <utility>

namespace hl {

namespace {

// Schema history: 1 = prefs(key, kind, ivalue, svalue). Raise it with a migration step in
// PrepareSchema when the layout changes.
constexpr int kSchemaVersion = 1;
// "Hldn": marks the file as ours so that a foreign SQLite database is refused, not altered.
constexpr int kApplicationId = 0x486C646E;
constexpr int kKindInt = 1;
constexpr int kKindText = 2;
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2)),"
    " ivalue INTEGER,"
    " svalue TEXT"
    ") WITHOUT ROWID";

// Resets a statement and drops its bindings when a call leaves, whatever the path.
class StatementScope {
  public:
    explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementScope() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL instead of an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& file) : file_(file) {
    namespace fs = std::filesystem;
    if (file.empty()) {
        throw PrefsError(
            "Preferences file path is empty; choose a data directory (setting "
            "game.data_dir).");
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Fail("is not a regular file");
    }
    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            throw PrefsError("Cannot create the directory '" + dir.string() +
                             "' for preferences file '" + file.string() + "': " + ec.message() +
                             ". Create it or choose another data directory (setting "
                             "game.data_dir).");
        }
    }
    OpenDatabase(file.string(), false);
}

PrefsStore::PrefsStore(InMemoryTag) { OpenDatabase(":memory:", true); }

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(InMemoryTag{}));
}

PrefsStore::~PrefsStore() {
    for (sqlite3_stmt* stmt : {get_, setInt_, setText_, has_, delete_, deleteAll_}) {
        sqlite3_finalize(stmt);
    }
    if (db_ != nullptr) {
        // Unsaved writes are dropped on purpose: the file keeps the last saved state.
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db_);
    }
}

std::string PrefsStore::Describe() const {
    return file_.empty() ? std::string("in-memory preferences") : "'" + file_.string() + "'";
}

void PrefsStore::Fail(std::string_view what) const {
    const std::string name = file_.string();
    throw PrefsError("Preferences file '" + name + "' " + std::string(what) +
                     ". It was left untouched; move it aside (for example rename it to '" + name +
                     ".broken') and start again to begin with fresh preferences.");
}

void PrefsStore::OpenDatabase(const std::string& target, bool inMemory) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    try {
        if (rc != SQLITE_OK) {
            Fail(std::string("cannot be opened: ") +
                 (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        PrepareSchema(inMemory);
        PrepareStatements();
    } catch (...) {
        for (sqlite3_stmt* stmt : {get_, setInt_, setText_, has_, delete_, deleteAll_}) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

void PrefsStore::PrepareSchema(bool inMemory) {
    // Everything up to the decision that the file is ours (or new) only reads, so a damaged or
    // foreign file is never modified.
    auto queryInt = [this](const char* sql, int& out) -> bool {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };

    if (!inMemory) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string problem;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const std::string line = text != nullptr ? text : "";
                if (line != "ok" && problem.empty()) problem = line;
            }
        }
        if (rc != SQLITE_DONE && problem.empty()) problem = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (!problem.empty()) Fail("is damaged or is not a preferences database (" + problem + ")");
        if (sqlite3_db_readonly(db_, "main") == 1) {
            Fail("cannot be written (check its permissions)");
        }
    }

    int userVersion = 0;
    int applicationId = 0;
    int objects = 0;
    int hasTable = 0;
    if (!queryInt("PRAGMA user_version", userVersion) ||
        !queryInt("PRAGMA application_id", applicationId) ||
        !queryInt("SELECT count(*) FROM sqlite_master", objects) ||
        !queryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                  hasTable)) {
        Fail(std::string("cannot be read (") + sqlite3_errmsg(db_) + ")");
    }

    const bool isNew = userVersion == 0 && applicationId == 0 && objects == 0;
    if (!isNew) {
        if (applicationId != kApplicationId) {
            Fail("is an SQLite database but not a Holdline preferences file");
        }
        if (userVersion > kSchemaVersion) {
            Fail("was written by a newer version of the game (schema " +
                 std::to_string(userVersion) + ")");
        }
        if (userVersion < 1 || hasTable == 0) {
            Fail("has an unknown layout (schema " + std::to_string(userVersion) + ")");
        }
    }

    auto exec = [this](const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            Fail("cannot be prepared for use (" + reason + ")");
        }
    };

    if (!inMemory) {
        sqlite3_stmt* stmt = nullptr;
        std::string mode;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            mode = text != nullptr ? text : "";
        }
        sqlite3_finalize(stmt);
        if (mode != "wal") {
            // A rollback journal is still crash-safe, only slower.
            spdlog::warn("Preferences {}: WAL mode unavailable (journal mode '{}')", Describe(),
                         mode);
        }
        // FULL makes each Save durable, not only consistent, across a power loss.
        exec("PRAGMA synchronous = FULL");
    }

    if (isNew) {
        exec("BEGIN IMMEDIATE");
        exec(kCreateSchema);
        exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        exec("PRAGMA application_id = " + std::to_string(kApplicationId));
        exec("COMMIT");
    }
}

void PrefsStore::PrepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            Fail(std::string("cannot be used (") + sqlite3_errmsg(db_) + ")");
        }
    };
    prepare("SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1", get_);
    prepare("INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, 1, ?2, NULL)",
            setInt_);
    prepare("INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, 2, NULL, ?2)",
            setText_);
    prepare("SELECT 1 FROM prefs WHERE key = ?1", has_);
    prepare("DELETE FROM prefs WHERE key = ?1", delete_);
    prepare("DELETE FROM prefs", deleteAll_);
}

bool PrefsStore::BeginWrite() {
    if (sqlite3_get_autocommit(db_) == 0) return true;
    // IMMEDIATE takes the write lock now, so a later write in this batch cannot fail on a lock.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    spdlog::error("Preferences {}: cannot start a write: {}", Describe(), sqlite3_errmsg(db_));
    return false;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    StatementScope scope(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get_, 0) != kKindInt) return def;
        const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
        if (value < INT_MIN || value > INT_MAX) return def;
        return static_cast<int>(value);
    }
    if (rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    StatementScope scope(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get_, 0) != kKindText) return std::string(def);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 2));
        const int size = sqlite3_column_bytes(get_, 2);
        return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
    }
    if (rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return std::string(def);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    if (!BeginWrite()) return;
    StatementScope scope(setInt_);
    BindText(setInt_, 1, key);
    sqlite3_bind_int64(setInt_, 2, value);
    if (sqlite3_step(setInt_) != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot write '{}': {}", Describe(), key,
                      sqlite3_errmsg(db_));
    }
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!BeginWrite()) return;
    StatementScope scope(setText_);
    BindText(setText_, 1, key);
    BindText(setText_, 2, value);
    if (sqlite3_step(setText_) != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot write '{}': {}", Describe(), key,
                      sqlite3_errmsg(db_));
    }
}

bool PrefsStore::HasKey(std::string_view key) const {
    StatementScope scope(has_);
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!BeginWrite()) return;
    StatementScope scope(delete_);
    BindText(delete_, 1, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot delete '{}': {}", Describe(), key,
                      sqlite3_errmsg(db_));
    }
}

void PrefsStore::DeleteAll() {
    if (!BeginWrite()) return;
    StatementScope scope(deleteAll_);
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot delete all entries: {}", Describe(),
                      sqlite3_errmsg(db_));
    }
}

void PrefsStore::Save() {
    if (sqlite3_get_autocommit(db_) != 0) return;
    // On failure (disk full, lock) the transaction stays open and the next Save retries it.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        spdlog::error("Preferences {}: cannot save: {}", Describe(), sqlite3_errmsg(db_));
    }
}

namespace {

std::unique_ptr<PrefsStore>& CurrentStore() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

PrefsStore& Store() {
    auto& store = CurrentStore();
    if (!store) {
        spdlog::warn(
            "Preferences used before Prefs::Open; using an in-memory store, nothing "
            "will be kept");
        store = PrefsStore::OpenInMemory();
    }
    return *store;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& file) {
    // Open first, so that a refused file leaves the current store in place.
    auto store = std::make_unique<PrefsStore>(file);
    CurrentStore() = std::move(store);
}

void Prefs::OpenInMemory() { CurrentStore() = PrefsStore::OpenInMemory(); }

void Prefs::Close() { CurrentStore().reset(); }

bool Prefs::IsOpen() { return CurrentStore() != nullptr; }

int Prefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

void Prefs::DeleteAll() { Store().DeleteAll(); }

void Prefs::Save() { Store().Save(); }

}  // namespace hl
