#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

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
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, coalesce(ivalue, svalue) FROM prefs ORDER BY key", -1,
                           &stmt, nullptr);
        while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
            rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows += "=";
            rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            rows += ";";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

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
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 99), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "def"), value) << key;
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
}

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

TEST_F(PrefsStoreTest, CrashAfterSaveKeepsTheSaveAndAnIntactFile) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No destructors run: the process dies with a transaction open.
        PrefsStore* store = new PrefsStore(file_);
        store->SetInt("Saved", 1);
        store->Save();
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
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 7), 7);
        store.Save();
    }
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        store.Save();
    }
    PrefsStore store(file_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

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

struct BadFileCase {
    const char* name;
    std::string bytes;
};

std::string SqliteHeaderThenGarbage() {
    std::string bytes("SQLite format 3", 16);  // the header text and its NUL
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8);
    for (int i = 0; bytes.size() < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

TEST_F(PrefsStoreTest, DamagedFilesAreRefusedAndLeftUntouched) {
    const std::vector<BadFileCase> cases = {
        {"text", "these are not the preferences you are looking for\n"},
        {"binary", std::string(4096, '\xAB')},
        {"sqlite header, damaged body", SqliteHeaderThenGarbage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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

TEST_F(PrefsStoreTest, ForeignDatabaseIsRefusedAndLeftUntouched) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadBytes(file_);

    EXPECT_THROW(PrefsStore store(file_), PrefsError);
    EXPECT_EQ(ReadBytes(file_), before);
}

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

class PrefsFacadeTest : public PrefsStoreTest {
  protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
};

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
