/*
 * Checks that a data folder has one holder at a time and that a refused attempt explains itself.
 * DataFolderLock takes the lock in its constructor, throws PrefsError when it cannot, and releases
 * it in its destructor or when its process dies. Refusal turns an attempt into an optional
 * message, so tests can probe a folder without keeping it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/store/DataFolderLock.h"
#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// The message a lock attempt is refused with, or none when it is granted (and released).
std::optional<std::string> Refusal(const fs::path& dir) {
    try {
        DataFolderLock lock(dir);
        return std::nullopt;
    } catch (const PrefsError& error) {
        return std::string(error.what());
    }
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheSecondIsToldWhy) {
    test::TempDir temp;
    const fs::path dir = temp.path() / "new" / "data";
    {
        DataFolderLock first(dir);  // creates the folder
        EXPECT_TRUE(fs::is_regular_file(dir / DataFolderLock::kFileName));
        // This attempt comes from the same process, so the lock must also exclude a second holder
        // within one process.
        const auto message = Refusal(dir);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find("already running on the data folder '" + dir.string() + "'"),
                  std::string::npos)
            << *message;
        EXPECT_NE(message->find("--data-dir"), std::string::npos) << *message;
        EXPECT_FALSE(Refusal(temp.path()).has_value()) << "another folder is free";
    }
    EXPECT_FALSE(Refusal(dir).has_value()) << "released with its holder";
}

TEST(DataFolderLockTest, AKilledHolderReleasesTheFolder) {
    test::TempDir temp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DataFolderLock lock(temp.path());
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    // Blocks until the child has written its byte, which it does only once it holds the lock.
    // Without this wait the next check could run too early.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(Refusal(temp.path()).has_value());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructor, so the release is left to the system. Waiting for the child
    // first makes sure that it has ended.
    EXPECT_FALSE(Refusal(temp.path()).has_value());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataFolderLockTest, AFileInThePlaceOfTheFolderIsNamed) {
    test::TempDir temp;
    const fs::path blocker = temp.Write("blocker", "x");
    const auto message = Refusal(blocker / "data");
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(blocker.string()), std::string::npos) << *message;
}

}  // namespace
}  // namespace hl
