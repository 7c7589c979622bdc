#pragma once

#include "RidingBot.h"
#include "engine/core/Engine.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace game {
class Motorcycle_Controller;
}

namespace levels {

constexpr int kVehicleCount = 4;
/// The roster by vehicle number, as the showroom names them.
const char* VehicleName(int vehicle);

/// One level run in an engine of its own, composed as the game composes it, for measuring how the riding
/// feels: the tests and the riding-feel benchmark share it so that both measure the same thing.
class FeelRig {
public:
    /// `frameTime` is the length of one frame, seconds (the physics step stays 0.02 s).
    FeelRig(std::filesystem::path dataDir, float frameTime = 1.0f / 60.0f);
    ~FeelRig();

    /// Loads `level` on a record with the tutorial done and the run state cleared, spawns `vehicle` at the
    /// start (`checkpoint` 0) or at a gate's mark, optionally moved to `startX` on the track first, and steps
    /// until the countdown has let the run start. False if it never does.
    bool Start(int level, int vehicle, int checkpoint = 0, std::optional<float> startX = std::nullopt);
    /// Adds a scripted rider; call before Start.
    RidingBot& AddBot(BotPlan plan, int level);

    engine::Engine& engine() { return *m_engine; }
    game::Motorcycle_Controller* Controller() const;
    engine::Vector3 Chassis() const;
    /// Chassis angle about z, degrees in (-180, 180], positive nose up.
    float Pitch() const;
    /// Holds the player's keys: accelerate Up, brake Down, lean back Left, lean forward D.
    void Hold(bool accelerate, bool brake = false, bool left = false, bool right = false);
    void Frame();
    /// Steps frames until `seconds` of game time have passed or `until` turns true.
    template <class Until>
    void Run(double seconds, Until until) {
        const double end = m_engine->time().unscaledTime() + seconds - 1e-9;
        while (m_engine->time().unscaledTime() < end && !until()) {
            Frame();
        }
    }
    void Run(double seconds) {
        Run(seconds, [] { return false; });
    }

private:
    std::filesystem::path m_dataDir;
    float m_frameTime;
    std::unique_ptr<engine::Engine> m_engine;
};

/// Metres the chassis moves in 10 s left alone on the flat at the start of level 1.
float IdleDrift10s(FeelRig& rig, int vehicle);
/// Largest nose-up angle, degrees, at full throttle along the flat stretches of level 1 (from a standstill
/// at the start, and at speed after the first bumps); 180 when it went over backwards.
float ThrottleMaxPitch(FeelRig& rig, int vehicle);
/// Share of physics steps whose ground probe reads "in air", at full throttle on the flat start of level 1.
float InAirShare(FeelRig& rig, int vehicle);
/// Metres from full throttle's top speed to a standstill with the brake held, on the flat start of level 1.
float StopDistance(FeelRig& rig, int vehicle);

/// What became of one flip off a level's flip jump.
struct FlipOutcome {
    bool crashed = false;
    int flips = 0;
    bool landed() const { return !crashed && flips >= 1; }
};
/// Rides at a level's flip jump from the gate before it, leans back off the lip until the chassis is
/// `release` degrees round, lets go `lateBy` seconds later, then keeps level for the landing.
FlipOutcome FlipOffTheJump(FeelRig& rig, int level, int vehicle, float release, float lateBy);
/// Seconds of lateness up to which every release from 240° to 300° lands, in steps of `resolution`;
/// negative when even an on-time release fails.
float LateReleaseWindow(const std::filesystem::path& dataDir, int level, int vehicle, float resolution = 0.05f);

} // namespace levels
