#pragma once

#include "engine/core/Math.h"
#include "game/ghosts/RunFile.h"

#include <memory>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// A recorded run ridden again beside the player: the vehicle's and rider's shapes copied from the
/// player's vehicle, unlit, tinted and see-through (by the tint's alpha), without colliders or sound,
/// posed from the run at the run clock.
class GhostRider {
public:
    GhostRider(engine::Engine& engine, engine::GameObject& playerRoot, RunRecord run, engine::Color tint,
               const char* name);
    /// Takes its objects out of the scene when they are still there.
    ~GhostRider();
    GhostRider(const GhostRider&) = delete;
    GhostRider& operator=(const GhostRider&) = delete;

    /// Shows the last sample at or before the clock (ticks).
    void PoseAt(std::int64_t clock);
    const RunRecord& run() const { return m_run; }
    /// The root object, for tests and the camera; null once the scene that held it is gone.
    engine::GameObject* root() const { return m_rootAlive.expired() ? nullptr : m_root; }

private:
    engine::Engine& m_engine;
    RunRecord m_run;
    engine::GameObject* m_root = nullptr;
    std::weak_ptr<void> m_rootAlive;
    std::vector<engine::GameObject*> m_parts;
    std::size_t m_frame = 0;
};

} // namespace game
