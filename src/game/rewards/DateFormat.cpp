/*
 * Parses a date whose layout is given by a pattern such as "yyyy-MM-ddTHH" with the T quoted. The
 * pattern is walked one run of equal letters at a time, and each run makes the Reader consume the
 * matching piece of text. The first mismatch or unknown letter ends the parse with an empty
 * result. The collected fields are checked together at the end and shifted to UTC.
 */
#include "game/rewards/DateFormat.h"

#include <cctype>

namespace game::rewards {

namespace {

// A cursor over the text that only moves forward. It holds a reference, so the text must outlive
// it. A failed read may already have moved the cursor, so the caller has to give up and not try
// another reading.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}
    // Takes as many digits as it can up to maxCount, and reports how many through `count` even
    // when there are too few.
    bool Digits(std::size_t minCount, std::size_t maxCount, int& value, std::size_t* count = nullptr) {
        std::size_t n = 0;
        value = 0;
        while (n < maxCount && m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            value = value * 10 + (m_text[m_at++] - '0');
            ++n;
        }
        if (count) {
            *count = n;
        }
        return n >= minCount;
    }
    bool Literal(char c) { return m_at < m_text.size() && m_text[m_at++] == c; }
    bool Next(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }
    bool Offset(std::chrono::minutes& offset) {
        if (m_at < m_text.size() && m_text[m_at] == 'Z') {
            ++m_at;
            return true;
        }
        if (m_at >= m_text.size() || (m_text[m_at] != '+' && m_text[m_at] != '-')) {
            // A missing offset is accepted and leaves the value unchanged, which the caller has
            // set to zero.
            return true;
        }
        bool negative = m_text[m_at++] == '-';
        int hours = 0;
        int minutes = 0;
        if (!Digits(2, 2, hours) || !Literal(':') || !Digits(2, 2, minutes)) {
            return false;
        }
        // "-05:30" gives -330 minutes.
        offset = std::chrono::minutes(hours * 60 + minutes) * (negative ? -1 : 1);
        return true;
    }
    bool AtEnd() const { return m_at == m_text.size(); }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
};

} // namespace

std::optional<TimePoint> ParseDateWithFormat(const std::string& text, const std::string& format) {
    Reader in(text);
    // Fields that the pattern does not mention keep these values, so a pattern with only a date
    // gives midnight.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    long long microseconds = 0;
    std::chrono::minutes offset{0};
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        bool ok = true;
        if (c == 'y' && run == 4) {
            ok = in.Digits(4, 4, year);
        } else if (c == 'M' && run == 2) {
            ok = in.Digits(2, 2, month);
        } else if (c == 'd' && run == 2) {
            ok = in.Digits(2, 2, day);
        } else if (c == 'H' && run == 2) {
            ok = in.Digits(2, 2, hour);
        } else if (c == 'm' && run == 2) {
            ok = in.Digits(2, 2, minute);
        } else if (c == 's' && run == 2) {
            ok = in.Digits(2, 2, second);
        } else if ((c == 'f' || c == 'F') && run <= 7) {
            int value = 0;
            std::size_t count = 0;
            ok = in.Digits(c == 'f' ? run : 0, run, value, &count);
            // The digits are scaled to microseconds by how many were read. "25" is multiplied by
            // ten four times and gives 250000; "1234567" is divided once and gives 123456.
            microseconds = value;
            for (std::size_t n = count; n < 6; ++n) {
                microseconds *= 10;
            }
            for (std::size_t n = 6; n < count; ++n) {
                microseconds /= 10;
            }
        } else if ((c == 'K' && run == 1) || (c == 'z' && run == 3)) {
            ok = in.Offset(offset);
        } else if (c == '\'' || c == '"') {
            std::size_t end = format.find(c, i + 1);
            if (end == std::string::npos) {
                return std::nullopt;
            }
            for (std::size_t k = i + 1; k < end && ok; ++k) {
                ok = in.Literal(format[k]);
            }
            // Steps over both quotes as well as the text between them; 'T' is a run of 3.
            run = end - i + 1;
        } else if (c == '\\' && i + 1 < format.size()) {
            ok = in.Literal(format[i + 1]);
            run = 2;
        } else if (c == '.' && run == 1 && i + 1 < format.size() && format[i + 1] == 'F' && !in.Next('.')) {
            // ".FFF" drops its point along with the digits when the fraction is zero.
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            return std::nullopt; // a pattern letter this parser does not know
        } else {
            // Anything else, such as a dash, colon or space, must appear in the text exactly as
            // often as in the pattern.
            for (std::size_t k = 0; k < run && ok; ++k) {
                ok = in.Literal(c);
            }
        }
        if (!ok) {
            return std::nullopt;
        }
        i += run;
    }
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                    std::chrono::day(unsigned(day))};
    // Text left over after the pattern is an error too, so a longer date is not cut short
    // silently.
    if (!in.AtEnd() || !ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // Subtracting the offset turns local time into UTC: 08:00 at +02:00 becomes 06:00.
    return TimePoint(std::chrono::sys_days(ymd)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second) + std::chrono::microseconds(microseconds) - offset;
}

} // namespace game::rewards
