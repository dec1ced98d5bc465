#pragma once
#include <string>
#include <vector>

namespace hl {

// holdline-sim --balance: plays every level of the catalogue headless, with the reference bot and
// with no input, on several seeds, each battle in a child process of this program with a fresh
// store of its own, and writes the table of app/Balance.h.
struct BalanceOptions {
    int seeds = 5;
    bool hard = false;                   // also the hard levels, each beside its normal level
    int parallel = 0;                    // children at a time; 0: the cores, at most kMaxParallel
    std::string out;                     // CSV file; empty: the table goes to standard output
    double timeCap = 900;                // game seconds after which a battle counts as a timeout
    std::vector<std::string> childArgs;  // passed to every child (resources, settings, overlay)
};

constexpr int kMaxParallel = 8;

// Exit statuses of the balance run beside holdline-sim's own.
enum BalanceExit { kBalanceHeld = 0, kBalanceCannotRun = 1, kBalanceMissed = 5 };

// Needs the resource roots (after Boot). Prints the one-line summary on standard output.
int RunBalance(const BalanceOptions& options, std::string* error);

}  // namespace hl
