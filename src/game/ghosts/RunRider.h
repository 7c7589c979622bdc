#pragma once

#include "engine/core/Math.h"
#include "game/ghosts/RunFile.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// A recorded run ridden again: the vehicle's and rider's shapes copied from the player's vehicle, without
/// colliders, bodies or sound, posed from the run's samples. A ghost is tinted, unlit and see-through (by
/// the tint's alpha); a replay keeps the vehicle's own look.
class RunRider {
public:
    /// `tint` empty keeps each shape's own look.
    RunRider(engine::Engine& engine, const engine::GameObject& playerRoot, RunRecord run, const char* name,
             std::optional<engine::Color> tint = std::nullopt);
    /// Takes its objects out of the scene when they are still there.
    ~RunRider();
    RunRider(const RunRider&) = delete;
    RunRider& operator=(const RunRider&) = delete;

    /// Shows the last sample at or before the clock (ticks of 100 ns).
    void PoseAt(std::int64_t clock);
    const RunRecord& run() const { return m_run; }
    /// The root object; null once the scene that held it is gone.
    engine::GameObject* root() const { return m_rootAlive.expired() ? nullptr : m_root; }
    /// The copy of the chassis the camera follows, else the first part; null when there is none.
    engine::GameObject* followed() const;

private:
    engine::Engine& m_engine;
    RunRecord m_run;
    engine::GameObject* m_root = nullptr;
    std::weak_ptr<void> m_rootAlive;
    std::vector<engine::GameObject*> m_parts;
};

} // namespace game
