#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace game::wheel {

/// Twelve stop positions whatever the number of prizes, as the wheel has always drawn them.
constexpr int kStopIndexCount = 12;
/// Seconds of scaled time the wheel's own label count lasts (the payout at 1.2 s cuts it short).
constexpr float kLabelCountSeconds = 1.5f;
/// Seconds of scaled time the celebration lasts before the prize is paid.
constexpr float kCelebrationSeconds = 1.2f;
/// The free-spin countdown.
constexpr std::chrono::seconds kNextFreeTurn{30 * 60};

/// Degrees per sector: 360 over the prize count in whole-number division; 0 for no prizes.
int AnglePerReward(int prizeCount);
/// Degrees, negative: the wheel's end angle for a stop index 0-11 after `fullTurns` turns.
float StopAngle(int anglePerReward, int stopIndex, int fullTurns);
/// The sector whose arc lies under the pointer (at the sector-0 position of the unturned wheel) when the
/// wheel is at `wheelDegrees`; sector i sits at -i * anglePerReward on the wheel and covers half a sector to
/// each side. Clamped to 0..count-1; 0 for no prizes.
int SectorUnderPointer(float wheelDegrees, int anglePerReward, int prizeCount);
/// The label count's value after `elapsed` seconds of the 1.5 s count, truncated.
std::int64_t LabelCountValue(std::int64_t start, std::int64_t target, float elapsed);
/// "{0:n0}": thousands grouped with ",", no decimals.
std::string GetValueFormated(std::int64_t value);
/// A prize of 3 or less is hearts, 4 or more stars.
inline bool IsHeartPrize(std::int32_t prize) { return prize <= 3; }
/// "Next Free Spin: H:MM:SS"; negative times read as zero.
std::string CountdownText(std::chrono::seconds remaining);

/// The countdown's stamp in one locale-free form, ISO 8601 local time ("2026-12-25T06:30:00").
std::string FormatTimerStamp(std::chrono::system_clock::time_point when);
/// The stamp read back as local time; nothing for text that is no such stamp.
std::optional<std::chrono::system_clock::time_point> ParseTimerStamp(const std::string& text);

}
