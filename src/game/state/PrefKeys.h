#pragma once

// Every preference key the game reads or writes. A read supplies its own default, and readers of one key
// may differ; each key notes the default of every reader. Booleans are ints, and readers treat only 1 as on
// unless noted.

#include <array>
#include <string>

namespace game::prefs {

// Level, vehicle and run.

/// int, the level 1-15 chosen or played (also its scene index). Default 1 at every read.
inline constexpr char kCurrentLevel[] = "CurrentLevel";
/// int, the vehicle ridden 0-3. Default 0 at every read.
inline constexpr char kCurrentVehicle[] = "CurrentVehicle";
/// int, the checkpoint the next load of the level starts from, 0 = the start, 1-3 = gate. Default 0 at every
/// read.
inline constexpr char kCheckpoint[] = "Checkpoint";
/// string, the run clock at the last gate as a time-span text (FormatTimeSpan). Default: the text of the
/// current run clock (GameManage reads it only when "Checkpoint" is not 0).
inline constexpr char kCheckpointTime[] = "CheckpointTime";
/// int, flips of the run at the last gate. Default 0.
inline constexpr char kFlips[] = "Flips";
/// int, starts of the start-up scene. Default 0.
inline constexpr char kTotalRun[] = "TotalRun";
/// int, 1 once the save store has written its first save file. Default 0.
inline constexpr char kFirstStart[] = "FirstStart";
/// int, starts of the tutorial scene. Default 0.
inline constexpr char kTutorialCount[] = "TutorialCount";

// Reward wheel.

/// string, the local moment the free-spin cooldown counts from. Default: the current local date and time as
/// text; a text that does not parse counts as long past.
inline constexpr char kTimerKey[] = "TIMER_KEY";
/// int, a copy of the star count the wheel shows. Written only, never read.
inline constexpr char kCoinsCount[] = "COINS_COUNT";

// Daily rewards. With a reward list whose instanceId is not 0, the first three take "_<instanceId>"
// (DailyRewardKey).

/// string, the moment of the last claim in the round-trip form "O". Default empty (no claim yet).
inline constexpr char kLastRewardTime[] = "LastRewardTime";
/// int, the day claimed last. Default 0.
inline constexpr char kLastReward[] = "LastReward";
/// int, whole hours of test shift added to the current time. Default 0.
inline constexpr char kDebugTime[] = "DebugTime";
/// int, 1 once the daily-reward panel has initialised once. Default 0.
inline constexpr char kFirstReward[] = "FirstReward";

/// The key for a reward list's instance: the key itself for instance 0, else "{key}_{instanceId}".
inline std::string DailyRewardKey(const char* key, int instanceId) {
    return instanceId == 0 ? std::string(key) : std::string(key) + "_" + std::to_string(instanceId);
}

// Achievement marks: int, 1 once the achievement of the same name was reported. Default 0 at every read.

inline constexpr std::array<const char*, 19> kAchievementMarks{
    "Welcome", "Robin",      "Bronze",      "Silver",      "Gold",     "Platinum",   "Diamond",
    "Rider",   "ProRider",   "MasterRider", "DarkRider",   "Elsa",     "GhostBiker", "BatRider",
    "Biker",   "HeavyBiker", "ProBiker",    "MasterBiker", "DarkBiker"};

// Audio settings.

/// int, 1 = music plays, any other value mutes it. Default 1 at every read.
inline constexpr char kMusic[] = "Music";
/// int, 1 = sound effects play, any other value mutes them. Default 1 at every read.
inline constexpr char kSound[] = "Sound";

// Graphics settings and the quality governor.

/// int, 1 once the first-run graphics values were written; any other value means a first run. Default 0.
inline constexpr char kTheFirstRun[] = "The First Run";
/// int, quality preset 0-7. Defaults differ by reader: Load_Settings 7 (0 in its last read); GraphicsSetting
/// 4 on an Android device with at most 4100 MB of memory, else 7; Settings_Menu 0; FrameGovernor at start 7.
inline constexpr char kQualityLevel[] = "Quality Level";
/// int, 0 = full, 1 = 70 %, 2 = 50 %, 3 = 30 % of width and 40 % of height of OriginalX × OriginalY. Default
/// 0.
inline constexpr char kResolutionQuality[] = "Resolution Quality";
/// int, 0 = off, 1 = 2, 2 = 4, 3 = 8 samples. Default 0.
inline constexpr char kAntiAliasing[] = "Anti Aliasing";
/// int, 1 = frame-rate display shown. Default 0; first run writes 0.
inline constexpr char kDisplayFps[] = "Display FPS";
/// int, 1 = bloom on. Default 0; first run writes 1.
inline constexpr char kBloomEffect[] = "Bloom Effect";
/// int, 1 = post-processing on. Default 0; first run writes 1.
inline constexpr char kPostEffects[] = "Post Effects";
/// int, 1 = scene fog on. Default 0; first run writes 0.
inline constexpr char kFogEffect[] = "Fog Effect";
/// int, 0 = ghosts hidden in levels, anything else shown. Default 1.
inline constexpr char kGhosts[] = "Ghosts";
/// int, 1 = cameras allow dynamic resolution. Default 0; first run writes 0.
inline constexpr char kDynamicResolution[] = "Dynamic Resolution";
/// int, vertical sync: any non-zero value is on (the one exception to "only 1 is on"). Default 0; first run
/// writes 0.
inline constexpr char kVSync[] = "vSync";
/// int, 1 = high dynamic range on. Default 0; first run writes 1.
inline constexpr char kHdr[] = "HDR";
/// int, full-resolution width in pixels. Default 0; first run writes the screen width.
inline constexpr char kOriginalX[] = "OriginalX";
/// int, full-resolution height in pixels. Default 0; first run writes the screen height.
inline constexpr char kOriginalY[] = "OriginalY";

// Control options.

/// int, 1 = the lean buttons sit on the right and the throttle buttons on the left. Default 0.
inline constexpr char kLeftHanded[] = "LeftHanded";
/// int, riding button size: 0 small, 1 medium, 2 large. Default 1.
inline constexpr char kButtonSize[] = "ButtonSize";
/// int, 1 = tilting the device leans the bike. Default 0.
inline constexpr char kTiltControl[] = "TiltControl";
/// float, tilt scale 0.5-2.0. Default 1.0.
inline constexpr char kTiltSensitivity[] = "TiltSensitivity";
/// float, the device acceleration's x (g) that counts as level, set by calibration. Default 0.
inline constexpr char kTiltNeutral[] = "TiltNeutral";
/// string, JSON of ride action -> keyboard key names and gamepad buttons. Absent: the default keys.
inline constexpr char kKeyBindings[] = "KeyBindings";

} // namespace game::prefs
