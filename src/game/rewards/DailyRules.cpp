/*
 * Decides which day can be claimed from the time since the last claim, and converts reward times
 * to and from text. The functions keep no state and take the current time as an argument, so the
 * same input gives the same result. FormatRoundTrip writes a form that ParseRoundTrip reads back
 * to the same microsecond for four-digit years.
 */
#include "game/rewards/DailyRules.h"

#include <cstdio>
#include <cstdlib>

namespace game::rewards {

namespace {
constexpr auto kDay = std::chrono::hours(24);
}

DayCheck CheckDay(const std::optional<TimePoint>& lastRewardTime, int lastReward, TimePoint shiftedNow,
                  int dayCount, bool resetPrize) {
    // The starting answer is that nothing can be claimed and the last day stands; the cases below
    // change it.
    DayCheck check{0, lastReward};
    if (!lastRewardTime) {
        check.availableReward = 1;
        return check;
    }
    auto hours = std::chrono::duration_cast<std::chrono::hours>(shiftedNow - *lastRewardTime).count();
    // Both steps drop the remainder. 23 h 59 min after a claim gives 0 days, 24 h up to just under
    // 48 h gives 1, and 48 h gives 2.
    long long days = std::llabs(hours) / 24;
    if (days == 1) {
        if (lastReward == dayCount) {
            // After the final day the sequence begins again, and lastReward 0 makes no day count
            // as claimed.
            check = {1, 0};
        } else {
            check.availableReward = lastReward + 1;
        }
    } else if (days >= 2 && resetPrize) {
        check = {1, 0};
    }
    return check;
}

std::chrono::microseconds TimeUntilNextClaim(const std::optional<TimePoint>& lastRewardTime,
                                             TimePoint shiftedNow) {
    // No claim yet counts from the earliest date, 0001-01-01.
    TimePoint last = lastRewardTime.value_or(TimePoint(std::chrono::sys_days(std::chrono::year(1) / 1 / 1)));
    // A claim at 06:00 checked at 20:00 the same day leaves 10 hours. The result is negative once
    // the 24 hours have passed.
    return std::chrono::duration_cast<std::chrono::microseconds>(last + kDay - shiftedNow);
}

std::string FormatRoundTrip(TimePoint moment) {
    // Rounding down, not toward zero, keeps the time of day positive for moments before 1970.
    auto day = std::chrono::floor<std::chrono::days>(moment);
    std::chrono::year_month_day ymd{day};
    std::chrono::hh_mm_ss<std::chrono::microseconds> time{moment - day};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()),
                  static_cast<long long>(time.subseconds().count()) * 10);
    return text;
}

std::optional<TimePoint> ParseRoundTrip(const std::string& text) {
    // yyyy-MM-ddTHH:mm:ss.fffffff is 27 characters.
    if (text.size() < 27) {
        return std::nullopt;
    }
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd.ddddddd";
    // Checking the shape first means the numbers read below consist of digits only, so std::stoi
    // has nothing to reject.
    for (std::size_t i = 0; i < 27; ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    std::chrono::minutes offset{0};
    std::string zone = text.substr(27);
    if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
        std::isdigit(static_cast<unsigned char>(zone[1])) && std::isdigit(static_cast<unsigned char>(zone[2])) &&
        std::isdigit(static_cast<unsigned char>(zone[4])) && std::isdigit(static_cast<unsigned char>(zone[5]))) {
        // Positions 28 and 31 count from the start of the whole text, just after the sign and the
        // colon.
        offset = std::chrono::minutes(number(28, 2) * 60 + number(31, 2));
        if (zone[0] == '-') {
            offset = -offset;
        }
    } else if (!zone.empty() && zone != "Z") {
        return std::nullopt;
    }
    std::chrono::year_month_day ymd{std::chrono::year(number(0, 4)), std::chrono::month(unsigned(number(5, 2))),
                                    std::chrono::day(unsigned(number(8, 2)))};
    int hour = number(11, 2);
    int minute = number(14, 2);
    int second = number(17, 2);
    // ok() also rejects days that the month does not have, such as 30 February.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    TimePoint moment = std::chrono::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                       std::chrono::seconds(second) + std::chrono::microseconds(number(20, 7) / 10);
    // 08:00 at +02:00 becomes 06:00 UTC.
    return moment - offset;
}

std::string FormatHms(std::chrono::microseconds duration) {
    if (duration.count() < 0) {
        duration = std::chrono::microseconds(0);
    }
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    char text[32];
    // Hours are not wrapped into days: 90061 seconds give "25:01:01".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace game::rewards
