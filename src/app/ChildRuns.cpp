/*
 * Starts child programs with posix_spawn and gathers their output through one pipe each, all on
 * the calling thread. RunChildren tops up the running list, sleeps in poll until a pipe has data
 * or is closed, and reads it. End of file on the pipe marks a child as done; Finish then reaps it
 * and its slot goes to the next run.
 */
#include "app/ChildRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace hl {

namespace {

struct Running {
    size_t run;
    pid_t pid;
    int fd;  // read end of the child's output pipe
};

// Starts the child with its output into a pipe; false when it cannot.
bool Start(ChildRun& run, size_t index, std::vector<Running>& running) {
    int fds[2];
    // Close-on-exec keeps this pipe out of children started later, where a stray write end would
    // delay end of file. The dup2 copies below lose the flag, so the child keeps its output.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : run.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must go, or read would never report end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    running.push_back({index, pid, fds[0]});
    return true;
}

void Finish(std::vector<ChildRun>& runs, const Running& r) {
    close(r.fd);
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    runs[r.run].status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void RunChildren(std::vector<ChildRun>& runs, int parallel) {
    parallel = std::max(1, parallel);
    std::vector<Running> running;
    size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            if (!Start(runs[next], next, running)) runs[next].status = -1;
            ++next;
        }
        // Reached when the last starts all failed: poll on no descriptors without a timeout would
        // never return.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Backwards, so that erasing entry i leaves the lower indices of running still matching
        // fds.
        for (size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(running[i].fd, buf, sizeof buf);
            if (n > 0) {
                runs[running[i].run].output.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            Finish(runs, running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Children are left here only when poll itself failed.
    for (const Running& r : running) Finish(runs, r);
}

}  // namespace hl
