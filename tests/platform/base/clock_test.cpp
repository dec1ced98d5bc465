/*
 * Checks that Clock turns time points into text and back under several patterns, in UTC and in
 * local time, and that its current time can be fixed, shifted and released. Expected values are
 * Unix timestamps, mostly built around one sample moment. Local tests pin the time zone through
 * ScopedTimeZone, so they give the same result on any machine. The clock override is shared static
 * state, so the test that changes it hands control back to the system clock at its end.
 */
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace hl {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr const char* kFull = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDate = "yyyy-MM-dd";
// Single-letter fields take one or two digits when parsing, so "2026-1-5" and "2026-01-05" both
// match, while kDate insists on two.
constexpr const char* kShortDate = "yyyy-M-d";

// 2026-01-05 07:08:09 UTC.
const Clock::TimePoint kSample = system_clock::from_time_t(1767596889);

// Pins the local time zone for one test and restores the machine's afterwards.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string because the setenv call below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        // An unset TZ must be unset again, since an empty value is a different setting. The tzset
        // call then makes the C library take up the restored zone.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST(ClockTest, FormatsAndParsesEveryToken) {
    struct Case {
        const char* pattern;
        const char* text;
        std::time_t parsed;  // fields missing from the pattern read as their first value
    };
    // Brackets are literal text here. "[2026]" has no month, day or time, so it parses to
    // 2026-01-01 00:00:00.
    const Case cases[] = {
        {kFull, "2026-01-05 07:08:09", 1767596889},
        {kDate, "2026-01-05", 1767571200},
        {kShortDate, "2026-1-5", 1767571200},
        {"d/M/yyyy H:m:s", "5/1/2026 7:8:9", 1767596889},
        {"[yyyy]", "[2026]", 1767225600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clock::FormatUtc(kSample, c.pattern), c.text) << c.pattern;
        EXPECT_EQ(Clock::ParseUtc(c.text, c.pattern), system_clock::from_time_t(c.parsed))
            << c.pattern;
    }
}

TEST(ClockTest, LocalTimeFollowsTheTimeZone) {
    // POSIX zone offsets are what is added to local time to get UTC, so the minus sign means east:
    // 07:08:09 UTC becomes 10:08:09.
    ScopedTimeZone zone("XST-3");  // three hours east of UTC, no daylight saving
    EXPECT_EQ(Clock::FormatLocal(kSample, kFull), "2026-01-05 10:08:09");
    EXPECT_EQ(Clock::ParseLocal("2026-01-05 10:08:09", kFull), kSample);
    EXPECT_EQ(Clock::ParseLocal("2026-1-5", kShortDate),
              system_clock::from_time_t(1767571200 - 3 * 3600));
}

TEST(ClockTest, LocalRoundTripsAcrossDaylightSaving) {
    // One hour ahead of UTC in winter and two in summer, switching on the last Sundays of March
    // and October.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Winter, summer, a leap day and the last second of a year.
    const std::time_t times[] = {1767596889, 1783000000, 1709208000, 1798761599};
    // None of these times falls in the hour that repeats in autumn, where a local text would name
    // two moments. The last one is 2026-12-31 23:59:59 in UTC but already 2027-01-01 00:59:59 in
    // this zone.
    for (std::time_t t : times) {
        const auto time = system_clock::from_time_t(t);
        const std::string text = Clock::FormatLocal(time, kFull);
        EXPECT_EQ(Clock::ParseLocal(text, kFull), time) << text;
        // Date-only patterns give local midnight of the same day.
        for (const char* pattern : {kDate, kShortDate}) {
            const auto day = Clock::ParseLocal(Clock::FormatLocal(time, pattern), pattern);
            // Fatal, because the result is dereferenced below.
            ASSERT_TRUE(day.has_value()) << pattern;
            EXPECT_EQ(Clock::FormatLocal(*day, kFull), text.substr(0, 10) + " 00:00:00");
        }
    }
}

TEST(ClockTest, ParsingIsStrict) {
    // Covers stray spaces and trailing text, wrong digit counts, wrong separators and fields out
    // of range, including days the month does not have.
    const std::pair<const char*, const char*> rejected[] = {
        {"2026-1-5", kDate},
        {"2026-01-05 ", kDate},
        {" 2026-01-05", kDate},
        {"2026-01-05", kFull},
        {"2026-01-05 10:08:09x", kFull},
        {"", kDate},
        {"26-01-05", kDate},
        {"abcd-01-05", kDate},
        {"2026/01/05", kDate},
        {"2026-13-01", kDate},
        {"2026-00-10", kDate},
        {"2026-01-00", kDate},
        {"2026-04-31", kDate},
        {"2026-02-29", kDate},
        {"2026-001-5", kShortDate},
        {"2026-1-", kShortDate},
        {"2026-01-05 24:00:00", kFull},
        {"2026-01-05 10:60:00", kFull},
        {"2026-01-05 10:00:60", kFull},
        {"2026-01-05 1:00:00", kFull},
    };
    for (const auto& [text, pattern] : rejected) {
        EXPECT_FALSE(Clock::ParseUtc(text, pattern).has_value()) << text << " / " << pattern;
        // Local parsing is checked as well because mktime would quietly turn April 31 into May 1.
        EXPECT_FALSE(Clock::ParseLocal(text, pattern).has_value()) << text << " / " << pattern;
    }
    const std::pair<const char*, const char*> accepted[] = {
        {"2026-1-5", kShortDate}, {"2026-01-05", kShortDate}, {"2026-12-31", kShortDate},
        {"2024-02-29", kDate},    {"2000-02-29", kDate},      {"1970-01-01 00:00:00", kFull},
    };
    for (const auto& [text, pattern] : accepted) {
        EXPECT_TRUE(Clock::ParseUtc(text, pattern).has_value()) << text << " / " << pattern;
    }
    // 1900 is divisible by 100 but not by 400, so it is no leap year, unlike 2000 above.
    EXPECT_FALSE(Clock::ParseUtc("1900-02-29", kDate).has_value());
}

TEST(ClockTest, SetAdvanceAndBackToSystem) {
    // A set clock stands still, which is why the comparisons below can be exact. The advances add
    // up: 690 - 90 = 600 s.
    Clock::Set(kSample);
    EXPECT_EQ(Clock::Now(), kSample);
    Clock::Advance(seconds(690));
    EXPECT_EQ(Clock::Now(), kSample + seconds(690));
    Clock::Advance(seconds(-90));
    EXPECT_EQ(Clock::Now(), kSample + seconds(600));

    Clock::UseSystem();
    // On the system clock an advance acts as an offset while time keeps running, so the check
    // allows 100 s either way around 3600.
    Clock::Advance(seconds(3600));
    const auto ahead = Clock::Now() - system_clock::now();
    EXPECT_GT(ahead, seconds(3500));
    EXPECT_LT(ahead, seconds(3700));

    // Drops that offset too, and leaves real time in place for later tests in the process.
    Clock::UseSystem();
    EXPECT_LT(std::chrono::abs(Clock::Now() - system_clock::now()), seconds(60));
}

}  // namespace
}  // namespace hl
