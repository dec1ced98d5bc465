#pragma once
#include <string>
#include <vector>

namespace hl {

// Runs programs side by side, at most `parallel` at a time, each from its argument vector (no
// shell), and collects what each wrote to its standard output and error and how it ended.
struct ChildRun {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string output;             // standard output and error, interleaved
    int status = -1;                // exit status; -1 when it could not start or was killed
};

void RunChildren(std::vector<ChildRun>& runs, int parallel);

}  // namespace hl
