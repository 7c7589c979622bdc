/*
 * Converts durations to text and back, working on an unsigned magnitude with the sign held apart
 * so that the whole signed 64-bit range survives the trip. FormatTimeSpan splits the magnitude
 * with the tick constants; ParseTimeSpan walks one position through the text from sign to
 * fraction, gives up at the first mismatch, and checks the signed range at the end.
 */
#include "game/state/TimeSpan.h"

#include <limits>

namespace game {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::uint64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::uint64_t kTicksPerDay = 24 * kTicksPerHour;
// Must match kTicksPerSecond: a second has ten million ticks, so the seventh digit stands for a
// single tick.
constexpr int kFractionDigits = 7;
// 64-bit ticks hold 10675199 whole days; one more keeps the products below in 64 bits.
constexpr int kMaxDayDigits = 8;
// At 864,000,000,000 ticks a day this limit is 9,223,372,800,000,000,000 ticks, just past the
// signed maximum but about half the unsigned one.
constexpr std::uint64_t kMaxDays = 10'675'200;

void AppendPadded(std::string& out, std::uint64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `pos`.
bool ReadFixed(std::string_view text, std::size_t& pos, int count, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || !IsDigit(text[pos])) {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    }
    return true;
}

} // namespace

std::string FormatTimeSpan(TimeSpan span) {
    std::int64_t ticks = span.count();
    // Magnitude in unsigned arithmetic, so that the most negative value has one too.
    std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::string out;
    if (ticks < 0) {
        out += '-';
    }
    std::uint64_t days = magnitude / kTicksPerDay;
    if (days != 0) {
        out += std::to_string(days);
        out += '.';
    }
    // Each field is the remainder of the next larger unit divided by its own: 937,845,000,000
    // ticks leave 73,845,000,000 after one day, which gives 02, 03, 04 and a fraction of
    // 5,000,000, so "1.02:03:04.5000000".
    AppendPadded(out, magnitude % kTicksPerDay / kTicksPerHour, 2);
    out += ':';
    AppendPadded(out, magnitude % kTicksPerHour / kTicksPerMinute, 2);
    out += ':';
    AppendPadded(out, magnitude % kTicksPerMinute / kTicksPerSecond, 2);
    std::uint64_t fraction = magnitude % kTicksPerSecond;
    if (fraction != 0) {
        out += '.';
        AppendPadded(out, fraction, kFractionDigits);
    }
    return out;
}

std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }

    // Days are present when a run of digits ends in "." rather than ":".
    std::uint64_t days = 0;
    // Looks ahead without moving pos, so that for "12:00:00" the same digits can still be read as
    // hours.
    std::size_t run = pos;
    while (run < text.size() && IsDigit(text[run])) {
        ++run;
    }
    if (run < text.size() && text[run] == '.') {
        std::size_t count = run - pos;
        if (count == 0 || count > kMaxDayDigits || !ReadFixed(text, pos, static_cast<int>(count), days) ||
            days > kMaxDays) {
            return std::nullopt;
        }
        ++pos;
    }

    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    // The bounds test precedes each text[pos++], which also steps over the colon; hours need two
    // digits, so "1:02:03" fails.
    if (!ReadFixed(text, pos, 2, hours) || pos >= text.size() || text[pos++] != ':' ||
        !ReadFixed(text, pos, 2, minutes) || pos >= text.size() || text[pos++] != ':' ||
        !ReadFixed(text, pos, 2, seconds)) {
        return std::nullopt;
    }
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }

    std::uint64_t fraction = 0;
    if (pos < text.size()) {
        if (text[pos++] != '.') {
            return std::nullopt;
        }
        int digits = 0;
        while (pos < text.size() && IsDigit(text[pos]) && digits < kFractionDigits) {
            fraction = fraction * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
            ++digits;
        }
        // An eighth digit stops the loop above with text left over, and is rejected here rather
        // than rounded.
        if (digits == 0 || pos != text.size()) {
            return std::nullopt;
        }
        // Scales to ticks: ".25" arrives as 25 with two digits and is multiplied by ten five
        // times, giving 2,500,000.
        for (; digits < kFractionDigits; ++digits) {
            fraction *= 10;
        }
    }

    // Unsigned 64 bits hold this sum (days ≤ kMaxDays); the signed range is checked next.
    std::uint64_t magnitude = days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                              seconds * kTicksPerSecond + fraction;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative side reaches one further: kMax + 1 is the magnitude of the minimum, which
        // has no positive counterpart to negate and is therefore returned directly.
        if (magnitude > kMax + 1) {
            return std::nullopt;
        }
        return TimeSpan{magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                              : -static_cast<std::int64_t>(magnitude)};
    }
    if (magnitude > kMax) {
        return std::nullopt;
    }
    return TimeSpan{static_cast<std::int64_t>(magnitude)};
}

} // namespace game
