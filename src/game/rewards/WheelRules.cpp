/*
 * Holds the wheel's arithmetic and text formats as functions without stored state. StopAngle and
 * SectorUnderPointer must share one sector angle and sign convention, since the first decides
 * where the wheel rests and the second which prize that is. The timer stamp functions likewise
 * form a pair.
 */
#include "game/rewards/WheelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace game::wheel {

int AnglePerReward(int prizeCount) {
    // Whole degrees only: 8 prizes give 45, while 7 give 51 and leave 3 degrees over.
    return prizeCount > 0 ? 360 / prizeCount : 0;
}

float StopAngle(int anglePerReward, int stopIndex, int fullTurns) {
    // Negative, so a spin runs towards lower angles, and always a whole number of sectors, so it
    // ends on a sector's centre.
    return -(static_cast<float>(anglePerReward) * static_cast<float>(stopIndex) + 360.0f * static_cast<float>(fullTurns));
}

int SectorUnderPointer(float wheelDegrees, int anglePerReward, int prizeCount) {
    if (prizeCount <= 0 || anglePerReward <= 0) {
        return 0;
    }
    // Sector i is under the pointer when wheel - i * a is within half a sector of a whole turn.
    const double a = anglePerReward;
    double turned = std::fmod(-static_cast<double>(wheelDegrees), 360.0);
    if (turned < 0.0) {
        turned += 360.0;
    }
    // The wheel is cut into prizeCount arcs of a; with 360 / a not whole, the last arc runs on to 360.
    const double wrapped = std::fmod(360.0 - turned + a / 2.0, 360.0);
    const int index = static_cast<int>(std::floor(wrapped / a));
    return std::clamp(index, 0, prizeCount - 1);
}

std::int64_t LabelCountValue(std::int64_t start, std::int64_t target, float elapsed) {
    // Clamped so a late frame cannot pass the target. Halfway from 1000 to 1500 gives 1250.
    const double t = std::clamp(static_cast<double>(elapsed) / kLabelCountSeconds, 0.0, 1.0);
    return start + static_cast<std::int64_t>(t * static_cast<double>(target - start));
}

std::string GetValueFormated(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains, so 1234567 becomes
        // 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string CountdownText(std::chrono::seconds remaining) {
    // Negative time shows as zero; 1799 seconds reads 0:29:59.
    const long long total = std::max<long long>(0, remaining.count());
    char text[64];
    std::snprintf(text, sizeof text, "Next Free Spin: %lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    return text;
}

std::string FormatTimerStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseTimerStamp(const std::string& text) {
    std::tm local{};
    int consumed = 0;
    // %n is not counted among the six fields; it records the length read, so trailing text is
    // rejected.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        consumed != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60) {
        return std::nullopt;
    }
    // mktime expects years since 1900 and months from 0; -1 lets it decide whether daylight saving
    // applies. It also carries over days a month lacks, so February 31 becomes a date in March.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(t);
}

}
