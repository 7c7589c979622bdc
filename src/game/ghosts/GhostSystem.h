#pragma once

#include "engine/core/Subsystem.h"
#include "game/ghosts/GhostNotice.h"
#include "game/ghosts/GhostRider.h"
#include "game/ghosts/RunRecorder.h"

#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace game {

/// Records every level run into a run file, keeps the best finish of each level as its ghost in the data
/// folder, and rides the stored ghosts (yours, and a friend's rival) alongside the player. Works on the
/// fixed step after the physics world has moved, so it samples the poses the step produced.
class GhostSystem : public engine::Subsystem {
public:
    explicit GhostSystem(engine::Engine& engine);
    ~GhostSystem() override;

    void FrameBegin() override;
    void FixedStep(float fixedDeltaTime) override;
    /// A run file dropped on the window is installed as a rival ghost, as --import-ghost does; a notice
    /// says for which level, or why not.
    void FileDropped(const std::filesystem::path& file) override;

    /// Waits until every run file handed to the writer is on disk; for tests and shutdown.
    void WaitForWrites();
    /// The run being recorded, if any.
    const RunRecorder* recorder() const { return m_recorder ? &*m_recorder : nullptr; }
    /// The ghosts riding in the current level.
    const GhostRider* ghost() const { return m_ghost ? &*m_ghost : nullptr; }
    const GhostRider* rival() const { return m_rival ? &*m_rival : nullptr; }
    const GhostNotice& notice() const { return m_notice; }

private:
    engine::Engine& m_engine;
    std::weak_ptr<void> m_levelAlive;
    std::optional<RunRecorder> m_recorder;
    std::optional<GhostRider> m_ghost;
    std::optional<GhostRider> m_rival;
    std::int64_t m_lastClock = 0;
    int m_lastFlips = 0;
    const void* m_lastCheckpoint = nullptr;
    bool m_finished = false;
    /// Gates the player has passed in this run.
    std::size_t m_gatesPassed = 0;
    int m_level = 0;
    /// The stored ghost's finish clock, ticks; empty when the level has none.
    std::optional<std::int64_t> m_storedBest;
    /// Ghosts written in this session by level: the file may still be on its way to disk.
    std::map<int, std::shared_ptr<const RunRecord>> m_written;
    std::vector<std::thread> m_writers;
    GhostNotice m_notice;

    void PoseGhosts(std::int64_t clock);
    void BeginRun(engine::GameObject& playerRoot, int level);
    void EndRun(std::int64_t clock);
    /// A label above the gate just passed with the gap to the ghost there.
    void ShowGap(const engine::Transform& gate, std::int64_t clock);
    std::optional<RunRecord> StoredGhost(int level);
};

} // namespace game
