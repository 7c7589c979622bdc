#pragma once

#include "game/ghosts/RunFile.h"

#include <memory>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

/// The run just ridden shown again: copies of the player's vehicle and rider shapes with their own look,
/// without colliders, bodies or sound, posed from the run's samples.
class ReplayRider {
public:
    ReplayRider(engine::Engine& engine, const engine::GameObject& playerRoot, RunRecord run);
    /// Takes its objects out of the scene when they are still there.
    ~ReplayRider();
    ReplayRider(const ReplayRider&) = delete;
    ReplayRider& operator=(const ReplayRider&) = delete;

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
