/*
 * Explains in one sentence why the game cannot write its data, by probing the path instead of
 * reading the error of the failed write. The store check tries the store and its companions first
 * and hands over to the folder check when none of them is blocked, so a file's own permissions are
 * reported before the folder's. An empty result means that no probe found a cause.
 */
#include "platform/store/WriteAccess.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace hl {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

// errno of a failed access check, 0 when the path allows `mode`.
int WriteDenied(const fs::path& path, int mode) {
    // errno is read only after a failure, since a successful call need not reset an older value.
    return ::access(path.c_str(), mode) == 0 ? 0 : errno;
}

}  // namespace

std::string DescribeFolderBlocker(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) {
        return "the folder " + Quoted(dir) + " does not exist; create it, or " +
               kChooseAnotherFolder;
    }
    if (!fs::is_directory(status)) {
        return Quoted(dir) + " is not a folder; move it aside, or " + kChooseAnotherFolder;
    }
    // Creating a file in a folder takes both write and search permission on it, and search is the
    // X bit.
    const int error = WriteDenied(dir, W_OK | X_OK);
    if (error == 0) return {};
    if (error == EROFS) {
        return "the folder " + Quoted(dir) + " is on a read-only file system; " +
               kChooseAnotherFolder;
    }
    return "the folder " + Quoted(dir) + " cannot be written (" + std::strerror(error) +
           "); give your user write permission on it (for example chmod u+w " + Quoted(dir) +
           ", or chown it to yourself if another user owns it), or " + kChooseAnotherFolder;
}

std::string DescribeStoreBlocker(const fs::path& file) {
    std::vector<fs::path> blocked;
    std::string reason;
    bool companion = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path path = file;
        // Appends without a separator, so save.db becomes save.db-wal in the same folder.
        path += suffix;
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        const int error = WriteDenied(path, R_OK | W_OK);
        // A read-only file system is nothing chmod can cure, so it is left to the folder check,
        // which has its own sentence for it.
        if (error == 0 || error == EROFS) continue;
        blocked.push_back(path);
        if (reason.empty()) reason = std::strerror(error);
        companion = companion || *suffix != '\0';
    }
    if (blocked.empty()) {
        // A bare file name has an empty parent path, which stands for the current folder.
        return DescribeFolderBlocker(file.parent_path().empty() ? fs::path(".")
                                                                : file.parent_path());
    }
    std::string names, args;
    for (size_t i = 0; i < blocked.size(); ++i) {
        // Three names come out as 'a', 'b' and 'c'.
        if (i > 0) names += i + 1 == blocked.size() ? " and " : ", ";
        names += Quoted(blocked[i]);
        args += ' ';
        args += Quoted(blocked[i]);
    }
    const bool one = blocked.size() == 1;
    // SQLite gives its companion files the store's permissions, so a start on a read-only store
    // leaves them read-only after the store itself is fixed.
    return names + " cannot be read and written (" + reason + ")" +
           (companion ? " (left read-only by an earlier start on a read-only store)" : "") +
           "; make " + (one ? "it" : "them") +
           " readable and writable for your user (for example chmod u+rw" + args + ", or chown " +
           (one ? "it" : "them") + " to yourself if another user owns " + (one ? "it" : "them") +
           ")";
}

}  // namespace hl
