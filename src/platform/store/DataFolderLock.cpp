/*
 * Makes one process the owner of a data folder by holding an flock on a file inside it, from
 * construction to destruction. The lock belongs to the open descriptor, not to the file's
 * existence, so a leftover lock file does not block the next start.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/store/Prefs.h"
#include "platform/store/WriteAccess.h"

namespace hl {

namespace fs = std::filesystem;

DataFolderLock::DataFolderLock(const fs::path& dir) : dir_(dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        throw PrefsError("Cannot create the data folder '" + dir.string() + "': " + ec.message() +
                         ". Create it yourself, or " + kChooseAnotherFolder + ".");
    }
    const fs::path file = dir / kFileName;
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would
    // hold the lock after this object is gone.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        std::string blocker = DescribeStoreBlocker(file);
        if (blocker.empty()) blocker = std::strerror(error);
        throw PrefsError("Cannot use the data folder '" + dir.string() + "': " + blocker + ".");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied first because close may overwrite it. The close is needed here: a
        // constructor that throws gets no destructor call.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw PrefsError("Another Holdline is already running on the data folder '" +
                             dir.string() +
                             "'. Close it first (two games on one folder would overwrite each "
                             "other's progress), or start this one with its own folder: "
                             "--data-dir DIR.");
        }
        throw PrefsError("Cannot lock the data folder '" + dir.string() + "' (" +
                         std::strerror(error) + " on '" + file.string() + "'); " +
                         kChooseAnotherFolder + ".");
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace hl
