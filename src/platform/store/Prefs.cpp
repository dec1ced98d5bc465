/*
 * Keeps key-value preferences in SQLite and mirrors unsaved writes in memory. A write goes into
 * the journal first and then into an open transaction, which the first write after a commit
 * starts. Reads ask the journal, then the clear-all flag, and only then the table, so they give
 * the same answer whether or not the transaction survived. SQLite's autocommit state tells whether
 * a batch is open; when it is not, the next write or save rebuilds the batch from the journal. The
 * static functions at the end forward to one store per process.
 */
#include "platform/store/Prefs.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <climits>
#include <system_error>
#include <utility>

#include "platform/store/WriteAccess.h"

namespace hl {

namespace {

// Schema history: 1 = prefs(key, kind, ivalue, svalue). Raise it with a migration step in
// PrepareSchema when the layout changes.
constexpr int kSchemaVersion = 1;
// "Hldn": marks the file as ours so that a foreign SQLite database is refused, not altered.
constexpr int kApplicationId = 0x486C646E;
// These values are stored in files and also appear as literals in the CHECK clause and the two
// INSERT statements, so they must change together.
constexpr int kKindInt = 1;
constexpr int kKindText = 2;
// A save or write that meets a foreign lock blocks the calling thread for up to this long before
// it is reported as failed.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kOpenBusyTimeoutMs = 10000;

// The kind says which value column counts; the setters leave the other one NULL. WITHOUT ROWID
// stores the rows directly in the primary key's tree, so a lookup by key needs one search.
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
    // Reset ends the statement's execution, so a finished read holds no lock. It does not clear
    // bindings, and those point into the caller's text, which may be gone after the call.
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
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must outlive the
    // step. The explicit length allows views without a terminator.
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

// The path checks run from cheap to costly and before SQLite sees the file, so that the common
// mistakes get a message naming the path instead of a general SQLite error.
PrefsStore::PrefsStore(const std::filesystem::path& file) : file_(file) {
    namespace fs = std::filesystem;
    if (file.empty()) {
        throw PrefsError(
            "Preferences file path is empty; choose a data directory (setting "
            "game.data_dir).");
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file passes this test, and so does one whose status cannot be read; the later
    // steps deal with both.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Fail("is not a regular file");
    }
    const fs::path dir = file.parent_path();
    // A bare file name has an empty parent, which means the current directory, so there is nothing
    // to create.
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            throw PrefsError("Cannot create the directory '" + dir.string() +
                             "' for preferences file '" + file.string() + "': " + ec.message() +
                             ". Create it or choose another data directory (setting "
                             "game.data_dir).");
        }
    }
    // Checked before SQLite opens anything: reading a read-only store in WAL mode would leave
    // read-only -wal and -shm files behind that keep failing after the store itself is fixed.
    if (!DescribeStoreBlocker(file).empty()) FailUnwritable("");
    OpenDatabase(file.string(), false);
}

// file_ stays empty, which is how Describe recognises an in-memory store.
PrefsStore::PrefsStore(InMemoryTag) { OpenDatabase(":memory:", true); }

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<PrefsStore>(new PrefsStore(InMemoryTag{}));
}

PrefsStore::~PrefsStore() {
    // Statements go before the connection, because sqlite3_close_v2 keeps a connection alive while
    // statements remain. Finalizing a null statement does nothing.
    for (sqlite3_stmt* stmt : {get_, setInt_, setText_, has_, delete_, deleteAll_}) {
        sqlite3_finalize(stmt);
    }
    // Only changes that already failed to be written are reported. Leaving ordinary writes unsaved
    // is allowed and stays silent.
    if (failing_ && UnsavedCount() > 0) {
        spdlog::error("Preferences {}: {} change(s) could not be saved and are lost", Describe(),
                      UnsavedCount());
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

void PrefsStore::FailUnwritable(std::string_view reason) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // For a missing file, file_size returns the largest unsigned value, which is above 0, so the
    // error code has to be tested as well. An empty file counts as not yet created, since it holds
    // no progress.
    const bool existed = fs::file_size(file_, ec) > 0 && !ec;
    std::string blocker = DescribeStoreBlocker(file_);
    if (blocker.empty()) blocker = "SQLite says: " + std::string(reason);
    if (!existed) {
        throw PrefsError("Cannot create the preferences file '" + file_.string() + "': " + blocker +
                         ".");
    }
    throw PrefsError("Preferences file '" + file_.string() + "' cannot be used: " + blocker +
                     ". Then start again; the saved progress in it is intact.");
}

void PrefsStore::OpenDatabase(const std::string& target, bool inMemory) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // SQLite usually hands back a connection even when opening fails. It carries the error message
    // and must still be closed, which the catch block does.
    const int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    try {
        if (rc != SQLITE_OK) {
            FailUnwritable(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        }
        // From here on, result codes carry detail in their upper bits, so comparisons with a
        // primary code must mask with 0xff first.
        sqlite3_extended_result_codes(db_, 1);
        // Opening waits longer: a simultaneous first start may be creating the schema.
        sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
        PrepareSchema(inMemory);
        PrepareStatements();
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Installed after PrepareSchema, so injected failures cannot hit the schema commit. The
        // hook keeps a raw pointer to this store, which works because the store can be neither
        // copied nor moved.
        sqlite3_commit_hook(
            db_,
            [](void* self) -> int {
                auto* store = static_cast<PrefsStore*>(self);
                if (store->failCommits_ == 0) return 0;
                --store->failCommits_;
                return 1;  // turns this COMMIT into a rollback
            },
            this);
    } catch (...) {
        // The destructor does not run when a constructor throws, so whatever was prepared so far
        // is released here before the error travels on.
        for (sqlite3_stmt* stmt : {get_, setInt_, setText_, has_, delete_, deleteAll_}) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

void PrefsStore::PrepareSchema(bool inMemory) {
    // Returns false only on an SQLite error. A query without rows succeeds and leaves the output
    // at the value the caller gave it.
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
    auto exec = [this](const std::string& sql) -> int {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    };
    // Refusals below leave the file as it was: the transaction has written nothing yet.
    auto refuse = [this, &exec](std::string_view what) {
        exec("ROLLBACK");
        Fail(what);
    };

    // The probe: a write transaction taken before anything is read, so a store that can be read
    // but not written (read-only file, companions or folder) is refused by name at start-up
    // instead of failing every save later. Everything inside it up to the decision that the file
    // is ours (or new) only reads.
    const int begin = exec("BEGIN IMMEDIATE");
    if (begin != SQLITE_OK) {
        // The low byte is the primary code: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff gives 5,
        // which is SQLITE_BUSY.
        const int primary = begin & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            // No transaction was opened, so this calls Fail directly; refuse would first roll
            // back.
            Fail("is damaged or is not a preferences database (" +
                 std::string(sqlite3_errmsg(db_)) + ")");
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            throw PrefsError("Preferences file '" + file_.string() +
                             "' is in use by another program. Close it and start again.");
        }
        FailUnwritable(sqlite3_errmsg(db_));
    }

    if (!inMemory) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string problem;
        if (rc == SQLITE_OK) {
            // quick_check yields a single "ok" row for a sound file and otherwise one row per
            // problem. The first problem is kept for the message, and the loop runs on to the
            // final result code.
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const std::string line = text != nullptr ? text : "";
                if (line != "ok" && problem.empty()) problem = line;
            }
        }
        // Covers a failed prepare as well as a failed step, since neither leaves SQLITE_DONE. The
        // message is copied before later calls on the connection can replace it.
        if (rc != SQLITE_DONE && problem.empty()) problem = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (!problem.empty()) {
            refuse("is damaged or is not a preferences database (" + problem + ")");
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
        refuse(std::string("cannot be read (") + sqlite3_errmsg(db_) + ")");
    }

    // All three must be zero. A foreign database with one table and no ids has objects == 1, so it
    // is not taken for new and fails the application id check below.
    const bool isNew = userVersion == 0 && applicationId == 0 && objects == 0;
    if (!isNew) {
        if (applicationId != kApplicationId) {
            refuse("is an SQLite database but not a Holdline preferences file");
        }
        // With schema version 1, a file at 2 is refused here, one at 0 or below is refused next,
        // and one at 1 passes if it has the table.
        if (userVersion > kSchemaVersion) {
            refuse("was written by a newer version of the game (schema " +
                   std::to_string(userVersion) + ")");
        }
        if (userVersion < 1 || hasTable == 0) {
            refuse("has an unknown layout (schema " + std::to_string(userVersion) + ")");
        }
    }

    // A new store gets its schema; an existing one rewrites its version, so the probe really
    // writes (a commit that changes nothing touches no file).
    const bool wrote =
        isNew
            ? exec(kCreateSchema) == SQLITE_OK &&
                  exec("PRAGMA application_id = " + std::to_string(kApplicationId)) == SQLITE_OK &&
                  exec("PRAGMA user_version = " + std::to_string(kSchemaVersion)) == SQLITE_OK
            : exec("PRAGMA user_version = " + std::to_string(userVersion)) == SQLITE_OK;
    // If a statement failed, its own error code stands in for the commit result, so the code below
    // handles both cases alike.
    const int commit = wrote ? exec("COMMIT") : sqlite3_extended_errcode(db_);
    if (!wrote || commit != SQLITE_OK) {
        const std::string reason = sqlite3_errmsg(db_);
        const int primary = commit & 0xff;
        // Some errors make SQLite roll back by itself. The autocommit flag shows whether a
        // transaction is still open, and the reason was copied above because ROLLBACK would
        // replace it.
        if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
        // A full disk is tolerated only for an existing store. A new one would have no prefs
        // table, and preparing the statements would fail.
        if (primary == SQLITE_FULL && !isNew) {
            // Saves will fail until space is freed; the journal keeps them meanwhile.
            spdlog::warn(
                "Preferences {}: the disk is full ({}); progress is kept in memory "
                "until a save succeeds",
                Describe(), reason);
        } else {
            FailUnwritable(reason);
        }
    }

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
        if (exec("PRAGMA synchronous = FULL") != SQLITE_OK) {
            Fail(std::string("cannot be prepared for use (") + sqlite3_errmsg(db_) + ")");
        }
    }
}

// Must follow PrepareSchema, because SQLite resolves the table name while preparing. The
// persistent flag tells SQLite that the statements will be kept and reused for long.
void PrefsStore::PrepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            Fail(std::string("cannot be used (") + sqlite3_errmsg(db_) + ")");
        }
    };
    // The getters read these columns by position: 0 is the kind, 1 the integer and 2 the text.
    prepare("SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1", get_);
    prepare("INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, 1, ?2, NULL)",
            setInt_);
    prepare("INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?1, 2, NULL, ?2)",
            setText_);
    prepare("SELECT 1 FROM prefs WHERE key = ?1", has_);
    prepare("DELETE FROM prefs WHERE key = ?1", delete_);
    prepare("DELETE FROM prefs", deleteAll_);
}

void PrefsStore::FailNextCommits(int count) { failCommits_ = count; }

// Callers report before they call DropBatch, since the rollback would replace the SQLite message
// logged here. The journal already holds the failed write, so the count includes it.
void PrefsStore::ReportFailure(std::string_view what, std::string_view key) {
    // A full disk fails every save until space is freed: report the first failure loudly.
    const auto level = failing_ ? spdlog::level::debug : spdlog::level::err;
    failing_ = true;
    spdlog::log(level,
                "Preferences {}: cannot {}{}{}: {}; {} unsaved change(s) kept, retried at "
                "the next save",
                Describe(), what, key.empty() ? "" : " ", key, sqlite3_errmsg(db_), UnsavedCount());
}

// Null means only that the key has no unsaved write; the table may still have it. A pending
// removal is returned as an entry, and callers must check its kind.
const PrefsStore::Pending* PrefsStore::FindPending(std::string_view key) const {
    const auto it = journal_.find(key);
    return it != journal_.end() ? &it->second : nullptr;
}

bool PrefsStore::Apply(const std::string& key, const Pending& pending) {
    sqlite3_stmt* stmt = pending.kind == Pending::Kind::Int    ? setInt_
                         : pending.kind == Pending::Kind::Text ? setText_
                                                               : delete_;
    StatementScope scope(stmt);
    BindText(stmt, 1, key);
    if (pending.kind == Pending::Kind::Int) sqlite3_bind_int64(stmt, 2, pending.ivalue);
    if (pending.kind == Pending::Kind::Text) BindText(stmt, 2, pending.svalue);
    // Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success.
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool PrefsStore::ApplyDeleteAll() {
    StatementScope scope(deleteAll_);
    return sqlite3_step(deleteAll_) == SQLITE_DONE;
}

void PrefsStore::DropBatch() {
    // A half-applied batch is worse than none: the next batch replays the journal whole.
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// On success the transaction stays open for further writes until Save, and the write lock is held
// for that time. On failure nothing of the batch remains in the database, while the journal is
// unchanged.
bool PrefsStore::OpenBatch() {
    // IMMEDIATE takes the write lock now, so a later write in this batch cannot fail on a lock.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportFailure("start a write", "");
        return false;
    }
    // The clear has to come before the journal, which holds only writes made after it; the other
    // way round it would erase them.
    if (clearsAll_ && !ApplyDeleteAll()) {
        ReportFailure("delete all entries", "");
        DropBatch();
        return false;
    }
    // The journal has one entry per key with its latest value, so the order of keys does not
    // matter.
    for (const auto& [key, pending] : journal_) {
        if (!Apply(key, pending)) {
            ReportFailure("write", key);
            DropBatch();
            return false;
        }
    }
    return true;
}

void PrefsStore::Write(std::string_view key, Pending pending) {
    // Recorded before SQLite is touched, so a failure below loses nothing. Setting one key to 1
    // and then to 2 leaves a single entry holding 2, and UnsavedCount is 1.
    const auto it = journal_.insert_or_assign(std::string(key), std::move(pending)).first;
    if (sqlite3_get_autocommit(db_) != 0) {
        OpenBatch();  // replays every pending write, this one included
    } else if (!Apply(it->first, it->second)) {
        ReportFailure("write", key);
        // Dropping the batch turns autocommit back on, which makes the next write or save take the
        // replay path.
        DropBatch();
    }
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    if (const Pending* pending = FindPending(key)) {
        return pending->kind == Pending::Kind::Int ? pending->ivalue : def;
    }
    // After a clear, rows may still be in the table if the batch was dropped, so the table must
    // not be asked.
    if (clearsAll_) return def;
    StatementScope scope(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get_, 0) != kKindInt) return def;
        const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
        // The column holds 64 bits. A stored 2147483648 is one above INT_MAX and gives the default
        // rather than a wrapped number.
        if (value < INT_MIN || value > INT_MAX) return def;
        return static_cast<int>(value);
    }
    if (rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    if (const Pending* pending = FindPending(key)) {
        return pending->kind == Pending::Kind::Text ? pending->svalue : std::string(def);
    }
    if (clearsAll_) return std::string(def);
    StatementScope scope(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get_, 0) != kKindText) return std::string(def);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 2));
        // The byte count is asked after the text, as SQLite advises, and it preserves text with
        // embedded zero bytes. The result is copied before the scope resets the statement, which
        // ends the pointer's validity.
        const int size = sqlite3_column_bytes(get_, 2);
        return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
    }
    if (rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return std::string(def);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Write(key, Pending{Pending::Kind::Int, value, {}});
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Pending{Pending::Kind::Text, 0, std::string(value)});
}

bool PrefsStore::HasKey(std::string_view key) const {
    // A pending removal hides a row that may still be in the table. Either kind of value counts as
    // present, even an empty text.
    if (const Pending* pending = FindPending(key)) return pending->kind != Pending::Kind::Deleted;
    if (clearsAll_) return false;
    StatementScope scope(has_);
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        spdlog::error("Preferences {}: cannot read '{}': {}", Describe(), key, sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
    // The removal is kept as an entry instead of just erasing the journal's one, so that it can be
    // replayed and so that reads do not fall through to the old row.
    Write(key, Pending{Pending::Kind::Deleted, 0, {}});
}

void PrefsStore::DeleteAll() {
    // Earlier writes are made pointless by the clear, so they are forgotten. With three pending
    // keys, UnsavedCount drops to 1 here, and a following SetInt raises it to 2.
    journal_.clear();
    clearsAll_ = true;
    if (sqlite3_get_autocommit(db_) != 0) {
        OpenBatch();
    } else if (!ApplyDeleteAll()) {
        ReportFailure("delete all entries", "");
        DropBatch();
    }
}

bool PrefsStore::Save() {
    // Without pending work there may be no open transaction, and COMMIT would then fail.
    if (UnsavedCount() == 0) return true;
    // SQLite rolls a failed batch back by itself (disk full, I/O error): replay it first.
    if (sqlite3_get_autocommit(db_) != 0 && !OpenBatch()) return false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportFailure("save", "");
        // A failed COMMIT can leave the transaction open, for example when the database is busy.
        // Rolling it back brings every failure to the same state: no batch, full journal.
        DropBatch();
        return false;
    }
    // Cleared only once the commit has succeeded; until then the journal is what a retry is built
    // from.
    journal_.clear();
    clearsAll_ = false;
    if (failing_) {
        failing_ = false;
        spdlog::info("Preferences {}: saved again, nothing was lost", Describe());
    }
    return true;
}

namespace {

// A function-local static is built on first use, so the order in which other statics are
// initialised does not matter.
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
        // The fallback becomes the current store, so later calls reuse it without a new warning
        // and IsOpen then returns true. After Close, the next use creates another empty one.
        store = PrefsStore::OpenInMemory();
    }
    return *store;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& file) {
    // Open first, so that a refused file leaves the current store in place.
    auto store = std::make_unique<PrefsStore>(file);
    // The assignment destroys the previous store. Both exist while the new one opens, so a batch
    // still open on the same file would hold the write lock that the new store needs; save or
    // close first in that case.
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

bool Prefs::Save() { return Store().Save(); }

}  // namespace hl
