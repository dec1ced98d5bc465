#pragma once

#include <filesystem>
#include <string>

namespace hl {

// Sentences that name what keeps the game from writing its data and how to fix it, empty when
// nothing visible is in the way (the caller then quotes SQLite's own reason). Checks run with the
// real user's rights (access(2)), so a root process sees only read-only file systems.

// The folder itself: missing, not a folder, read-only or on a read-only file system.
std::string DescribeFolderBlocker(const std::filesystem::path& dir);
// A store file, the -wal, -shm and -journal files SQLite keeps beside it, then its folder.
std::string DescribeStoreBlocker(const std::filesystem::path& file);

// The advice that ends a folder message: where to choose another one.
inline constexpr const char* kChooseAnotherFolder =
    "choose another data folder with --data-dir or the setting game.data_dir";

}  // namespace hl
