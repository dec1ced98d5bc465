#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Wall-clock time with a test hook, and the date texts the game stores.
//
// Patterns are made of the tokens yyyy (four digits), MM, dd, HH, mm, ss (two digits) and
// M, d, H, m, s (one or two digits); every other character stands for itself. Parsing is
// strict: the whole text must match and every field must be in range (day within its month).
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // System time, or the time a test set, plus whatever was advanced.
    static TimePoint Now();
    // Freezes the clock at this time.
    static void Set(TimePoint time);
    // Moves the clock on; on system time the offset stays until UseSystem.
    static void Advance(std::chrono::seconds delta);
    // Back to plain system time, no offset.
    static void UseSystem();

    // Local time conventions of the machine (time zone and daylight saving).
    static std::string FormatLocal(TimePoint time, std::string_view pattern);
    static std::optional<TimePoint> ParseLocal(std::string_view text, std::string_view pattern);
    static std::string FormatUtc(TimePoint time, std::string_view pattern);
    static std::optional<TimePoint> ParseUtc(std::string_view text, std::string_view pattern);
};

}  // namespace hl
