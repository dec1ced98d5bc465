// Undefined behaviour on purpose: the sanitizer build must stop here, not print and go on.
#include <climits>
#include <cstdio>

int main(int argc, char**) {
    int value = INT_MAX - 1 + argc;  // INT_MAX with no arguments
    value += argc;                   // signed overflow
    std::printf("survived undefined behaviour: %d\n", value);
    return 0;
}
