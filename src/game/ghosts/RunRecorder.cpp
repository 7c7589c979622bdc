/*
 * Turns physics steps into evenly spaced frames. The constructor collects the bodies once, Step
 * captures their poses and keeps the last set, and Emit blends two sets at each sample time that
 * falls between them. Bodies, part names and poses share one index order, so none may be reordered
 * alone.
 */
#include "game/ghosts/RunRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <functional>

namespace game {

RunRecorder::RunRecorder(engine::GameObject& vehicleRoot, int level, int vehicle)
    : m_rootAlive(vehicleRoot.lifetime()) {
    m_run.level = level;
    m_run.vehicle = vehicle;
    // The trailing slash keeps a path under Bike2 from matching root Bike; Bike/Rider/Head becomes
    // Rider/Head.
    const std::string rootPath = vehicleRoot.Path() + "/";
    std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& object) {
        if (object.GetComponent<engine::Rigidbody>()) {
            m_bodies.push_back(&object);
            const std::string path = object.Path();
            m_run.parts.push_back(path.rfind(rootPath, 0) == 0 ? path.substr(rootPath.size())
                                                               : object.name());
        }
        for (const auto& child : object.children()) {
            collect(*child);
        }
    };
    for (const auto& child : vehicleRoot.children()) {
        collect(*child);
    }
}

std::vector<RunRecorder::Pose> RunRecorder::Capture() const {
    std::vector<Pose> poses;
    poses.reserve(m_bodies.size());
    for (engine::GameObject* body : m_bodies) {
        poses.push_back({body->transform().position(), body->transform().rotation()});
    }
    return poses;
}

void RunRecorder::Emit(std::int64_t sample, const std::vector<Pose>& from, const std::vector<Pose>& to,
                       float t) {
    RunFrame frame;
    // Multiplying before dividing keeps rounding from adding up: sample 3 lies 1000000 ticks after
    // the start, not 3 times 333333.
    frame.clock = m_startClock + sample * 10'000'000 / kRunSampleRate;
    frame.poses.reserve(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        const engine::Vector3 p = glm::mix(from[i].position, to[i].position, t);
        const engine::Quaternion q = glm::slerp(from[i].rotation, to[i].rotation, t);
        frame.poses.push_back(QuantisePose(p.x, p.y, p.z, q.x, q.y, q.z, q.w));
    }
    m_run.frames.push_back(std::move(frame));
}

void RunRecorder::Step(float stepSeconds, std::int64_t runClock) {
    if (!alive()) {
        return;
    }
    std::vector<Pose> now = Capture();
    // The first step only sets the origin: sample 0 takes the poses as they are and m_time stays
    // 0.
    if (m_previous.empty()) {
        m_startClock = runClock;
        Emit(m_nextSample++, now, now, 1.0f);
        m_previous = std::move(now);
        return;
    }
    const double before = m_time;
    m_time += stepSeconds;
    // With steps of 0.02 s, sample 1 (0.0333 s) falls in the step from 0.02 to 0.04, giving t =
    // 0.667. A long step emits several samples; the 1e-9 admits one that rounding put just past
    // the end.
    for (double at = static_cast<double>(m_nextSample) / kRunSampleRate; at <= m_time + 1e-9;
         at = static_cast<double>(m_nextSample) / kRunSampleRate) {
        const float t = stepSeconds > 0.0f ? static_cast<float>((at - before) / stepSeconds) : 1.0f;
        Emit(m_nextSample++, m_previous, now, std::clamp(t, 0.0f, 1.0f));
    }
    m_previous = std::move(now);
}

RunRecord RunRecorder::Finish(std::int64_t runClock) {
    m_run.finalClock = runClock;
    return m_run;
}

} // namespace game
