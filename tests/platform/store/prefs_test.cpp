/*
 * Exercises PrefsStore, a key-value store kept in an SQLite file, and the static Prefs front to
 * it, against real files in temporary directories. The usual path is to write, Save, let the store
 * go out of scope and open the same file again; whatever was not saved must then be gone. A
 * separate SQLite connection shows what has reached the file while a store is still open. Child
 * processes play the parts of a crash, of simultaneous starts and of a user without root's rights.
 * Inner scopes matter throughout, because a second store on the same file has to wait while the
 * first holds its write transaction.
 */
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Binary mode keeps every byte as stored, so two reads can be compared for an untouched file. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller opens it. Existing content is replaced.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Directory order is unspecified, so comparing the result with a fixed list works only where a
// single entry is expected.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// What another connection reads from the file: "key=value;" in key order.
std::string SavedRows(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string rows;
    // Opened read-only, so looking at the file can neither create nor change it. If opening fails,
    // the result is an empty string, the same as for an empty table.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // A row carries its value in either ivalue or svalue, and coalesce takes the one that is
        // not NULL. Reading it as text below turns integers into digits, so Gem with 10 becomes
        // "Gem=10;".
        sqlite3_prepare_v2(db, "SELECT key, coalesce(ivalue, svalue) FROM prefs ORDER BY key", -1,
                           &stmt, nullptr);
        // stmt stays null when the prepare fails, for instance because there is no prefs table.
        while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
            rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows += "=";
            rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            rows += ";";
        }
        sqlite3_finalize(stmt);
    }
    // SQLite hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return rows;
}

// dir_ must stay declared before file_, whose initializer reads it. Nothing exists at file_ yet;
// the first store opened there creates it.
class PrefsStoreTest : public ::testing::Test {
  protected:
    TempDir dir_;
    fs::path file_ = dir_.path() / "prefs.db";
};

TEST_F(PrefsStoreTest, SavedValuesSurviveReopen) {
    // Keys and texts with quotes show that nothing is pasted into SQL.
    const std::vector<std::pair<std::string, int>> ints = {{"Gem", 130},
                                                           {"Negative", -7},
                                                           {"Max", INT_MAX},
                                                           {"Min", INT_MIN},
                                                           {"x'); DROP TABLE prefs;--", 1}};
    // The last pair needs explicit lengths: built from a plain literal, the key would end at its
    // NUL as "nul" instead of holding all 7 characters.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"lastTimeInGame", "2026-01-05 10:08:09"},
        {"Empty", ""},
        {"Unicode", "Zoë ☂ 名前"},
        {"Quote", "it's \"quoted\"; DELETE FROM prefs;"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)}};
    {
        PrefsStore store(file_);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        store.Save();
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.File(), file_);
    // The defaults 99 and "def" differ from every stored value, so a lost key cannot pass as a
    // saved one. This also tells the stored empty text from an absent key.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 99), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "def"), value) << key;
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
}

// After the save the batch holds an overwrite, a new key and a deletion; closing without another
// Save must undo all three together.
TEST_F(PrefsStoreTest, UnsavedWritesAreDroppedWhole) {
    {
        PrefsStore store(file_);
        store.SetInt("Gem", 10);
        store.SetString("Kept", "yes");
        store.Save();
        store.SetInt("Gem", 20);
        store.SetString("New", "pending");
        store.DeleteKey("Kept");
        // The writer sees its own pending writes; another connection sees only the last save.
        // (A second store would wait at its write probe: one writer at a time.)
        EXPECT_EQ(store.GetInt("Gem"), 20);
        EXPECT_EQ(SavedRows(file_), "Gem=10;Kept=yes;");
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("Gem"), 10);
    EXPECT_FALSE(store.HasKey("New"));
    EXPECT_EQ(store.GetString("Kept"), "yes");
}

// The child saves once, then dies in the middle of a second, much larger batch. The parent must
// find the first save complete and nothing of the second.
TEST_F(PrefsStoreTest, CrashAfterSaveKeepsTheSaveAndAnIntactFile) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child has to leave through _exit: returning from here would run the rest of the test
    // program a second time.
    if (child == 0) {
        // No destructors run: the process dies with a transaction open.
        PrefsStore* store = new PrefsStore(file_);
        store->SetInt("Saved", 1);
        store->Save();
        // Two thousand pending rows make the open transaction a large one when the process ends.
        for (int i = 0; i < 2000; ++i) store->SetString("pending" + std::to_string(i), "x");
        store->SetInt("Saved", 2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    PrefsStore store(file_);  // runs the integrity check on open
    EXPECT_EQ(store.GetInt("Saved"), 1);
    EXPECT_FALSE(store.HasKey("pending0"));
}

// A key has one value of one type. After the text replaces 5, GetInt gives its default of -1
// rather than the old number or a conversion, and the same holds the other way round, although
// HasKey is true in both cases.
TEST_F(PrefsStoreTest, IntAndTextUnderOneKeyReplaceEachOther) {
    PrefsStore store(file_);
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");

    store.SetInt("k", 6);
    EXPECT_EQ(store.GetInt("k", -1), 6);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_TRUE(store.HasKey("k"));
}

TEST_F(PrefsStoreTest, HasDeleteAndDeleteAllPersist) {
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("a", 1);
        store.SetString("b", "2");
        store.SetInt("c", 3);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteKey("a");
        // Deleting a key that was never stored must neither throw nor disturb the rest of the
        // batch.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 7), 7);
        store.Save();
    }
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        // Shows that b did reach the file, so its absence after the next reopen is the work of
        // DeleteAll.
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        store.Save();
    }
    PrefsStore store(file_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

// The journal mode is recorded in the database file itself, so a fresh connection can ask for it
// after the store has closed. Neither of the parent folders a and b exists beforehand.
TEST_F(PrefsStoreTest, UsesWalModeAndCreatesMissingDirectories) {
    const fs::path nested = dir_.path() / "a" / "b" / "prefs.db";
    {
        PrefsStore store(nested);
        store.SetInt("x", 1);
        store.Save();
    }
    ASSERT_TRUE(fs::is_regular_file(nested));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(nested.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The content is a std::string, not a C string, so that it can hold NUL bytes and compare with
// what ReadBytes returns.
struct BadFileCase {
    const char* name;
    std::string bytes;
};

// Gives a file that passes a look at its first bytes but not a check of its pages, so a test of
// the header text alone would accept it.
std::string SqliteHeaderThenGarbage() {
    std::string bytes("SQLite format 3", 16);  // the header text and its NUL
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    // A fixed arithmetic pattern (11, 48, 85, ...) fills the file up to 8192 bytes, so the damage
    // is the same on every run.
    for (int i = 0; bytes.size() < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

// Refusing must leave no trace: the bytes stay as they were, and no journal or other side file
// appears next to them. The message has to name the file and tell the user to move it aside.
TEST_F(PrefsStoreTest, DamagedFilesAreRefusedAndLeftUntouched) {
    const std::vector<BadFileCase> cases = {
        {"text", "these are not the preferences you are looking for\n"},
        {"binary", std::string(4096, '\xAB')},
        {"sqlite header, damaged body", SqliteHeaderThenGarbage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so the listing at the end cannot pick up anything from an
        // earlier one.
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        WriteBytes(file, c.bytes);
        try {
            PrefsStore store(file);
            ADD_FAILURE() << "opened a damaged file";
        } catch (const PrefsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find("move it aside"), std::string::npos) << message;
        }
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"prefs.db"});
    }
}

// This database is healthy and only holds someone else's table, so an integrity check alone would
// let it through. The store must refuse it rather than add its own table.
TEST_F(PrefsStoreTest, ForeignDatabaseIsRefusedAndLeftUntouched) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the bytes are read, so the copy is the finished file and no other connection
    // is open when the store tries it.
    sqlite3_close(db);
    const std::string before = ReadBytes(file_);

    // The variable needs its name: PrefsStore(file_) as a statement would be parsed as declaring a
    // variable called file_.
    EXPECT_THROW(PrefsStore store(file_), PrefsError);
    EXPECT_EQ(ReadBytes(file_), before);
}

// Two ways a path cannot become a file: a directory already sits there, or its parent is a regular
// file. Both must end in a PrefsError that names the path, and neither obstacle may be altered.
TEST_F(PrefsStoreTest, UnusablePathsAreRefused) {
    const fs::path aDirectory = dir_.path() / "dir.db";
    fs::create_directories(aDirectory);
    const fs::path blocker = dir_.path() / "plain-file";
    WriteBytes(blocker, "x");

    for (const fs::path& path : {aDirectory, blocker / "prefs.db"}) {
        SCOPED_TRACE(path.string());
        try {
            PrefsStore store(path);
            ADD_FAILURE() << "opened an unusable path";
        } catch (const PrefsError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(aDirectory));
    EXPECT_EQ(ReadBytes(blocker), "x");
}

// A failed Save returns false and keeps its changes, so that calling Save again is all a caller
// has to do. Later writes join the same batch.
TEST_F(PrefsStoreTest, FailedCommitsKeepTheBatchUntilOneSucceeds) {
    {
        PrefsStore store(file_);
        store.SetInt("Gem", 1);
        store.SetString("Gone", "soon");
        ASSERT_TRUE(store.Save());

        store.SetInt("Gem", 2);
        store.SetInt("Star_1", 3);
        store.DeleteKey("Gone");
        // Makes the next two Save calls fail; the third goes through.
        store.FailNextCommits(2);
        EXPECT_FALSE(store.Save());
        // SQLite rolled the batch back; reads still see it, and a later write joins it.
        EXPECT_EQ(store.GetInt("Gem"), 2);
        EXPECT_FALSE(store.HasKey("Gone"));
        store.SetInt("LastLevel", 4);
        EXPECT_FALSE(store.Save());
        // Deletions count as well: Gem, Star_1, Gone and LastLevel make 4.
        EXPECT_EQ(store.UnsavedCount(), 4u);
        // After two failures the file still holds exactly the first save, with no part of the
        // batch in it.
        EXPECT_EQ(SavedRows(file_), "Gem=1;Gone=soon;");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.UnsavedCount(), 0u);
    }
    EXPECT_EQ(SavedRows(file_), "Gem=2;LastLevel=4;Star_1=3;");
}

// The wipe has to be remembered as part of the batch. If only the later writes were kept after the
// rollback, Old would come back and the next save would leave it beside New.
TEST_F(PrefsStoreTest, DeleteAllSurvivesAFailedCommit) {
    {
        PrefsStore store(file_);
        store.SetInt("Old", 1);
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        store.SetInt("New", 2);
        store.FailNextCommits(1);
        EXPECT_FALSE(store.Save());
        // The file still contains Old at this point, so the answer has to come from the pending
        // wipe.
        EXPECT_FALSE(store.HasKey("Old"));
        EXPECT_EQ(store.GetInt("Old", -1), -1);
        EXPECT_EQ(store.GetInt("New"), 2);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(SavedRows(file_), "New=2;");
}

// A small tmpfs mounted for one test; Mounted() is false where mounting is not allowed.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const fs::path& at) : at_(at) {
        fs::create_directories(at);
        const std::string command =
            "mount -t tmpfs -o size=1m holdline-test " + at.string() + " 2>/dev/null";
        // The test for root comes first, so the mount command is not even run for other users. Any
        // failure of the command leaves mounted_ false.
        mounted_ = ::geteuid() == 0 && std::system(command.c_str()) == 0;
    }
    // Unmounts only what this object mounted. Files on the mount must be closed by then, or it
    // stays busy.
    ~SmallFileSystem() {
        if (mounted_) std::system(("umount " + at_.string()).c_str());
    }
    bool Mounted() const { return mounted_; }

  private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(PrefsStoreTest, FullDiskLosesNothingOnceSpaceIsFreed) {
    const fs::path mount = dir_.path() / "small";
    // Declared before any store so that it is destroyed after them; the fixture's dir_, which
    // contains the mount point, outlives it.
    SmallFileSystem small(mount);
    if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const fs::path file = mount / "prefs.db";
    const fs::path filler = mount / "filler";
    {
        PrefsStore store(file);
        store.SetInt("Star_1", 3);
        ASSERT_TRUE(store.Save());
        {
            // Writes 4 KB blocks until the 1 MB file system refuses one. The inner scope closes
            // the filler before the store tries to save.
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), block.size())) {
            }
        }
        store.SetInt("Star_2", 2);
        // A text of 20000 characters cannot fit into space already in use, so this commit needs
        // room the disk no longer has.
        store.SetString("LastLevel", std::string(20000, 'L'));
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetInt("Star_2"), 2);
        fs::remove(filler);
        // Nothing is set again here: the batch kept from the failed save is what gets written.
        EXPECT_TRUE(store.Save());
    }
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt("Star_1"), 3);
    EXPECT_EQ(store.GetInt("Star_2"), 2);
    EXPECT_EQ(store.GetString("LastLevel").size(), 20000u);
}

// Twenty processes open a store that does not exist yet at nearly the same moment. Each must
// succeed, and no start may replace the file or the row of another.
TEST_F(PrefsStoreTest, SimultaneousFirstStartsShareOneNewStore) {
    constexpr int kStarts = 20;
    // The pipe is a starting gate: nobody writes to it, and read returns at end of file once the
    // last write end is closed. Each child therefore closes its inherited copy first; one left
    // open would keep all of them waiting.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            (void)!::read(gate[0], &byte, 1);  // returns when the parent opens the gate
            // Every way out of the child ends in _exit, so it never goes on forking in the loop.
            // Exit code 0 means saved, 1 an exception, and 2 that five saves in a row failed.
            try {
                PrefsStore store(file_);
                store.SetInt("start" + std::to_string(i), i);
                // A save that meets the others' writes for longer than the busy wait keeps its
                // batch for the next save, as the game's next save would.
                bool saved = false;
                for (int attempt = 0; attempt < 5 && !saved; ++attempt) saved = store.Save();
                ::_exit(saved ? 0 : 2);
            } catch (const std::exception&) {
                ::_exit(1);
            }
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int failed = 0;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // The exit code means something only after a normal exit, so a child killed by a signal is
        // counted as failed first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    EXPECT_EQ(failed, 0);
    PrefsStore store(file_);
    // The default of -1 is no child's number, so a missing row shows up.
    for (int i = 0; i < kStarts; ++i) EXPECT_EQ(store.GetInt("start" + std::to_string(i), -1), i);
}

// Runs `body` as an unprivileged user (root ignores file permissions) in a child process and
// returns what it returned; `dir` is handed to that user first.
std::string AsPlainUser(const fs::path& dir, const std::function<std::string()>& body) {
    // Without root the permissions already apply, and the body runs directly in this process.
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    // Done before the fork, while the process still has the right to give the directory away.
    EXPECT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // Stays in place if either identity change fails; the caller compares with this exact text
        // to skip the test.
        std::string result = "cannot drop privileges";
        try {
            // The group has to change first, since after setuid the process no longer has the
            // right to do it.
            if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) result = body();
        } catch (const std::exception& error) {
            // An exception cannot cross to the parent process, so it travels as text.
            result = std::string("exception: ") + error.what();
        }
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[512];
    // Reads until end of file, which comes only because the parent has closed its own write end.
    // Reading before waitpid matters too: a child with more text than the pipe holds would block
    // in write while the parent waited for it.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

// The message a store refuses to open with, or "opened".
std::string OpenMessage(const fs::path& file) {
    // Opening alone is not enough to count as "opened": a value is also written and saved, so a
    // store that opens but cannot commit gives a different answer.
    try {
        PrefsStore store(file);
        store.SetInt("probe", 1);
        return store.Save() ? "opened" : "opened, but the save failed";
    } catch (const PrefsError& error) {
        return error.what();
    }
}

// Each case takes away one permission, and the refusal must name that obstacle. It must not advise
// moving the file aside, since the saved data is sound.
TEST_F(PrefsStoreTest, UnwritableStoresAreRefusedNamingWhatBlocksThem) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& file)> arrange;
        std::vector<std::string> blocker;  // what the message names
        std::vector<std::string> absent;   // advice that would be wrong here
    };
    // The store closes when the lambda returns, so the permissions are changed on a file nobody
    // has open.
    auto makeStore = [](const fs::path& file) {
        PrefsStore store(file);
        store.SetInt("Gem", 7);
        store.Save();
    };
    const std::vector<Case> cases = {
        {"no store yet, read-only folder",
         [](const fs::path& dir, const fs::path&) { fs::permissions(dir, fs::perms(0555)); },
         {"Cannot create the preferences file", "folder", "cannot be written", "--data-dir"},
         {"move it aside"}},
        {"read-only store",
         [&](const fs::path&, const fs::path& file) {
             makeStore(file);
             fs::permissions(file, fs::perms(0444));
         },
         {"prefs.db' cannot be read and written", "chmod u+rw", "intact"},
         {"move it aside", "-wal"}},
        {"store in a read-only folder",
         [&](const fs::path& dir, const fs::path& file) {
             makeStore(file);
             // The file itself stays writable here, but SQLite also needs to create its -wal and
             // -shm files beside it.
             fs::permissions(dir, fs::perms(0555));
         },
         {"folder", "cannot be written", "intact"},
         {"move it aside"}},
        {"read-only -wal and -shm left by a read-only start",
         [&](const fs::path&, const fs::path& file) {
             makeStore(file);
             fs::permissions(file, fs::perms(0444));
             sqlite3* db = nullptr;
             // SQLite falls back to reading when the file is write-protected. The query then
             // creates the -wal and -shm files with the database's read-only mode, and a
             // connection that cannot write does not clean them up on closing.
             sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
             sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // The database is writable again, which leaves the side files as the only obstacle.
             fs::permissions(file, fs::perms(0644));
         },
         {"-shm'", "be read and written", "earlier start", "chmod u+rw"},
         {"move it aside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const fs::path dir = temp.path() / "data";
        const fs::path file = dir / "prefs.db";
        // All file work happens inside the body, so the folder and the store belong to the plain
        // user; the parent gets back just the text.
        const std::string message = AsPlainUser(temp.path(), [&] {
            fs::create_directories(dir);
            c.arrange(dir, file);
            // If the arrangement blocked nothing, this would be "opened", and the search for the
            // blocker words below would fail.
            std::string refused = OpenMessage(file);
            // Once the permission is fixed the store works and keeps what it had.
            fs::permissions(dir, fs::perms(0755));
            // The empty suffix stands for the database itself; side files are repaired only where
            // they exist.
            for (const char* suffix : {"", "-wal", "-shm"})
                if (fs::exists(file.string() + suffix))
                    fs::permissions(file.string() + suffix, fs::perms(0644));
            // A second refusal is passed on as a marker in the text, because an expectation
            // failing inside the child would not reach the parent's test result.
            if (OpenMessage(file) != "opened") refused += " [still refused after the fix]";
            return refused;
        });
        if (message == "cannot drop privileges") GTEST_SKIP() << message;
        for (const std::string& word : c.blocker)
            EXPECT_NE(message.find(word), std::string::npos) << word << " in: " << message;
        for (const std::string& word : c.absent)
            EXPECT_EQ(message.find(word), std::string::npos) << word << " in: " << message;
        EXPECT_EQ(message.find("still refused"), std::string::npos) << message;
    }
}

// Prefs holds its store in static state that outlives a test. Closing it first gives a known
// start, and closing it in TearDown lets go of the file before the fixture's directory object is
// destroyed.
class PrefsFacadeTest : public PrefsStoreTest {
  protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
};

// The first write opens a store by itself. It has no file behind it, so closing loses the value
// and the default of -1 comes back.
TEST_F(PrefsFacadeTest, UseBeforeOpenFallsBackToMemory) {
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("Gem", 3);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("Gem"), 3);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("Gem", -1), -1);
}

TEST_F(PrefsFacadeTest, OpenSaveReopen) {
    Prefs::Open(file_);
    Prefs::SetInt("Star", 9);
    Prefs::SetString("Name", "Ann");
    Prefs::Save();
    // Written after the last Save, so Close must drop it just as the destructor of a store does.
    Prefs::SetInt("Unsaved", 1);
    Prefs::Close();

    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("Star"), 9);
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");
    EXPECT_FALSE(Prefs::HasKey("Unsaved"));
    Prefs::DeleteKey("Name");
    EXPECT_FALSE(Prefs::HasKey("Name"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Star"));
}

// Gem is deliberately not saved: reading 5 afterwards shows that the same store stayed open, since
// closing and reopening it would have lost the value.
TEST_F(PrefsFacadeTest, RefusedOpenKeepsTheCurrentStore) {
    Prefs::Open(file_);
    Prefs::SetInt("Gem", 5);
    const fs::path garbage = dir_.path() / "garbage.db";
    WriteBytes(garbage, "garbage");
    EXPECT_THROW(Prefs::Open(garbage), PrefsError);
    EXPECT_EQ(Prefs::GetInt("Gem"), 5);
}

}  // namespace
}  // namespace hl
