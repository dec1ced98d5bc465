#pragma once

#include <filesystem>
#include <memory>

namespace hl {

// An exclusive advisory lock (flock) on `holdline.lock` in a data folder, so that one game
// process at a time uses the folder's store. The lock lives as long as the object (and dies with
// the process, whatever the way it ends).
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "holdline.lock";

    // Creates the folder if missing and takes the lock. Throws PrefsError naming the folder and
    // the fix when another process holds it or the folder cannot be written.
    explicit DataFolderLock(const std::filesystem::path& dir);
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return dir_; }

  private:
    std::filesystem::path dir_;
    int fd_ = -1;
};

}  // namespace hl
