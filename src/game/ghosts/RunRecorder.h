#pragma once

#include "engine/core/Math.h"
#include "game/ghosts/RunFile.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// Ticks of 100 ns between samples, rounded; sample k lies at exactly k / kRunSampleRate s.
inline constexpr std::int64_t kRunSampleTicks = 10'000'000 / kRunSampleRate;

/// Samples a vehicle's bodies (every object under the root with a rigid body) into a run record at
/// exactly kRunSampleRate per second of riding, between the physics steps that straddle each sample
/// time: evenly spaced samples are what keep the file small.
class RunRecorder {
public:
    RunRecorder(engine::GameObject& vehicleRoot, int level, int vehicle);

    /// One physics step of `stepSeconds` of the run has moved the bodies. The run clock (ticks) at the
    /// first step is where the samples' clocks start: a run resumed at a gate starts at its clock there.
    void Step(float stepSeconds, std::int64_t runClock);
    void AddEvent(RunEvent::Kind kind, std::int64_t clock) { m_run.events.push_back({kind, clock}); }
    /// The record so far with the poses as they are now, its final clock set to the run clock (ticks).
    RunRecord Finish(std::int64_t runClock);
    const RunRecord& run() const { return m_run; }
    /// Whether the root it samples still exists.
    bool alive() const { return !m_rootAlive.expired(); }

private:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::weak_ptr<void> m_rootAlive;
    std::vector<engine::GameObject*> m_bodies;
    RunRecord m_run;
    std::vector<Pose> m_previous;
    /// Seconds of riding at the last step.
    double m_time = 0.0;
    std::int64_t m_nextSample = 0;
    std::int64_t m_startClock = 0;

    std::vector<Pose> Capture() const;
    void Emit(std::int64_t sample, const std::vector<Pose>& from, const std::vector<Pose>& to, float t);
};

} // namespace game
