/*
 * Keeps one adjustable clock for the process and converts between time points and date texts. Now,
 * Set, Advance and UseSystem share a state guarded by a mutex, which holds a frozen time or an
 * offset on system time. Formatting goes from a time point to whole seconds, to a broken-down tm,
 * to text; parsing goes the other way and checks the ranges before converting. Both directions
 * look tokens up in the same table, so a pattern is split alike in each.
 */
#include "platform/base/Clock.h"

#include <ctime>
#include <mutex>

namespace hl {

namespace {

struct ClockState {
    std::mutex mutex;
    // While this holds a value, Now returns it and leaves the offset out.
    std::optional<Clock::TimePoint> fixed;
    std::chrono::seconds offset{0};
};

ClockState& State() {
    // Built on first use, so the clock also works when called during the static initialization of
    // another source file.
    static ClockState state;
    return state;
}

enum class Field { Year, Month, Day, Hour, Minute, Second };

struct Token {
    std::string_view text;
    Field field;
    int minDigits;
    int maxDigits;
};

// Longer tokens first, so "MM" is not read as two "M".
constexpr Token kTokens[] = {
    {"yyyy", Field::Year, 4, 4}, {"MM", Field::Month, 2, 2},  {"M", Field::Month, 1, 2},
    {"dd", Field::Day, 2, 2},    {"d", Field::Day, 1, 2},     {"HH", Field::Hour, 2, 2},
    {"H", Field::Hour, 1, 2},    {"mm", Field::Minute, 2, 2}, {"m", Field::Minute, 1, 2},
    {"ss", Field::Second, 2, 2}, {"s", Field::Second, 1, 2},
};

const Token* TokenAt(std::string_view pattern, size_t pos) {
    for (const Token& token : kTokens) {
        // compare cuts the length at the pattern's end, so a token longer than the remaining text
        // just fails to match. It throws if pos lies beyond the end; both callers keep pos below
        // the size.
        if (pattern.compare(pos, token.text.size(), token.text) == 0) return &token;
    }
    return nullptr;
}

// Calendar values as people write them: year 2026, month 1..12.
struct Fields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Lets Format and Parse reach a field through the token's tag, for reading and writing alike.
    int& operator[](Field field) {
        switch (field) {
            case Field::Year:
                return year;
            case Field::Month:
                return month;
            case Field::Day:
                return day;
            case Field::Hour:
                return hour;
            case Field::Minute:
                return minute;
            case Field::Second:
                return second;
        }
        return second;
    }
};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1..12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::string Format(const std::tm& tm, std::string_view pattern) {
    Fields fields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    std::string out;
    for (size_t pos = 0; pos < pattern.size();) {
        if (const Token* token = TokenAt(pattern, pos)) {
            std::string digits = std::to_string(fields[token->field]);
            // Pads to the minimum width but never cuts: March gives "03" for MM and "3" for M,
            // while December gives "12" for both.
            if (digits.size() < static_cast<size_t>(token->minDigits)) {
                digits.insert(0, token->minDigits - digits.size(), '0');
            }
            out += digits;
            pos += token->text.size();
        } else {
            out += pattern[pos++];
        }
    }
    return out;
}

// Fields the pattern does not mention keep their defaults, so "07:30" read with "HH:mm" means
// 07:30 on 1 January 1970.
std::optional<Fields> Parse(std::string_view text, std::string_view pattern) {
    Fields fields;
    size_t at = 0;
    for (size_t pos = 0; pos < pattern.size();) {
        if (const Token* token = TokenAt(pattern, pos)) {
            int value = 0;
            int digits = 0;
            // Takes as many digits as the token allows without looking ahead. With the pattern
            // "Md", "111" reads as month 11, day 1, and "11" fails because the day finds no digit
            // left.
            while (digits < token->maxDigits && at < text.size() && text[at] >= '0' &&
                   text[at] <= '9') {
                value = value * 10 + (text[at] - '0');
                ++at;
                ++digits;
            }
            if (digits < token->minDigits) return std::nullopt;
            fields[token->field] = value;
            pos += token->text.size();
        } else {
            if (at >= text.size() || text[at] != pattern[pos]) return std::nullopt;
            ++at;
            ++pos;
        }
    }
    // Text left over after the pattern is a mismatch too.
    if (at != text.size()) return std::nullopt;
    if (fields.month < 1 || fields.month > 12) return std::nullopt;
    // Relies on the month check above, since DaysInMonth uses the month as an index.
    if (fields.day < 1 || fields.day > DaysInMonth(fields.year, fields.month)) return std::nullopt;
    // Upper bounds are enough: only digits are read, so no value can be negative.
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59) return std::nullopt;
    return fields;
}

std::tm ToTm(const Fields& fields) {
    std::tm tm{};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    // Negative makes mktime work out whether daylight saving applies on that date; ParseUtc
    // overrides it with 0.
    tm.tm_isdst = -1;
    return tm;
}

// Rounds down rather than towards zero: half a second before the epoch becomes -1, not 0, so times
// before 1970 land in the right second.
std::time_t ToTimeT(Clock::TimePoint time) {
    return static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count());
}

}  // namespace

Clock::TimePoint Clock::Now() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.fixed) return *state.fixed;
    return std::chrono::system_clock::now() + state.offset;
}

void Clock::Set(TimePoint time) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.fixed = time;
    state.offset = std::chrono::seconds{0};
}

void Clock::Advance(std::chrono::seconds delta) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // A frozen clock moves its own time and stays frozen; otherwise successive calls add up in the
    // offset.
    if (state.fixed) {
        *state.fixed += delta;
    } else {
        state.offset += delta;
    }
}

void Clock::UseSystem() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.fixed.reset();
    state.offset = std::chrono::seconds{0};
}

std::string Clock::FormatLocal(TimePoint time, std::string_view pattern) {
    const std::time_t seconds = ToTimeT(time);
    std::tm tm{};
    // Fails when the year does not fit a tm; the caller then gets an empty text.
    if (localtime_r(&seconds, &tm) == nullptr) return {};
    return Format(tm, pattern);
}

std::string Clock::FormatUtc(TimePoint time, std::string_view pattern) {
    const std::time_t seconds = ToTimeT(time);
    std::tm tm{};
    if (gmtime_r(&seconds, &tm) == nullptr) return {};
    return Format(tm, pattern);
}

std::optional<Clock::TimePoint> Clock::ParseLocal(std::string_view text, std::string_view pattern) {
    const auto fields = Parse(text, pattern);
    if (!fields) return std::nullopt;
    std::tm tm = ToTm(*fields);
    const std::time_t seconds = std::mktime(&tm);
    if (seconds == static_cast<std::time_t>(-1)) {
        // -1 is also one second before the epoch; tell it from a failure.
        std::tm check{};
        // Built afresh from the parsed fields, because mktime may have rewritten tm. In a UTC
        // zone, 1969-12-31 23:59:59 converts back to the same fields and is accepted.
        const std::tm wanted = ToTm(*fields);
        if (localtime_r(&seconds, &check) == nullptr || check.tm_year != wanted.tm_year ||
            check.tm_mon != wanted.tm_mon || check.tm_mday != wanted.tm_mday ||
            check.tm_hour != wanted.tm_hour || check.tm_min != wanted.tm_min ||
            check.tm_sec != wanted.tm_sec) {
            return std::nullopt;
        }
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

std::optional<Clock::TimePoint> Clock::ParseUtc(std::string_view text, std::string_view pattern) {
    const auto fields = Parse(text, pattern);
    if (!fields) return std::nullopt;
    std::tm tm = ToTm(*fields);
    tm.tm_isdst = 0;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

}  // namespace hl
