#include "game/ghosts/GhostSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/ghosts/GhostFiles.h"
#include "game/ghosts/GhostGap.h"
#include "game/ghosts/ReplayViewer.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Checkpoint.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/run/RideVehicle.h"
#include "game/state/AtomicFile.h"
#include "game/state/DataStore.h"

namespace game {

namespace {

/// The alpha is the ghosts' opacity: enough to read the rider's pose, and the track still shows through.
const engine::Color kGhostTint{0.55f, 0.8f, 1.0f, 0.4f};
const engine::Color kRivalTint{1.0f, 0.6f, 0.3f, 0.4f};
const engine::Color kAheadColour{0.2f, 0.95f, 0.3f, 1.0f};
const engine::Color kBehindColour{1.0f, 0.25f, 0.2f, 1.0f};
/// Where a gap label floats in a gate's own frame, metres: just above its banner, on the camera's side.
const engine::Vector3 kGapLabelOffset{1.3f, 4.05f, -2.95f};

} // namespace

GhostSystem::GhostSystem(engine::Engine& engine) : m_engine(engine), m_notice(engine) {}

GhostSystem::~GhostSystem() {
    WaitForWrites();
}

void GhostSystem::WaitForWrites() {
    for (std::thread& writer : m_writers) {
        writer.join();
    }
    m_writers.clear();
}

std::optional<RunRecord> GhostSystem::StoredGhost(int level) {
    if (auto written = m_written.find(level); written != m_written.end()) {
        return *written->second;
    }
    const std::filesystem::path file = GhostFile(m_engine.application().persistentDataPath(), level);
    if (!std::filesystem::exists(file)) {
        return std::nullopt;
    }
    std::string error;
    std::optional<RunRecord> ghost = LoadRunFile(file, level, error);
    if (!ghost) {
        engine::Log::Warning("Ghost ignored: " + error);
    }
    return ghost;
}

void GhostSystem::BeginRun(engine::GameObject& playerRoot, int level) {
    m_ghost.reset();
    m_rival.reset();
    m_level = level;
    m_finished = false;
    m_gatesPassed = 0;
    m_lastFlips = GameManage::Flips;
    m_lastCheckpoint = Checkpoint::lastPoint;
    m_recorder.emplace(playerRoot, level, RideVehicle(m_engine.preferences(), "GhostSystem"));
    // Read once at the start, so that the finish compares without touching the disk.
    std::optional<RunRecord> stored = StoredGhost(level);
    m_storedBest = stored ? std::optional<std::int64_t>(stored->finalClock) : std::nullopt;
    if (m_engine.preferences().GetInt(kGhostsPreference, 1) == 0) {
        return;
    }
    if (stored) {
        m_ghost.emplace(m_engine, playerRoot, std::move(*stored), kGhostTint, "Ghost");
    }
    const std::filesystem::path rivalFile =
        RivalGhostFile(m_engine.application().persistentDataPath(), level);
    if (std::filesystem::exists(rivalFile)) {
        std::string error;
        if (std::optional<RunRecord> rival = LoadRunFile(rivalFile, level, error)) {
            m_rival.emplace(m_engine, playerRoot, std::move(*rival), kRivalTint, "RivalGhost");
        } else {
            engine::Log::Warning("Rival ghost ignored: " + error);
        }
    }
}

void GhostSystem::EndRun(std::int64_t clock) {
    m_finished = true;
    RunRecord run = m_recorder->Finish(clock);
    const auto& levels = DataStore::saveData.levels;
    const auto index = static_cast<std::size_t>(m_level - 1);
    // The finish judge stores a successful run's clock as the level's latest time.
    const bool completed =
        index < levels.size() && levels[index].completed && levels[index].Time.count() == clock;
    if (!completed || (m_storedBest && clock >= *m_storedBest)) {
        return;
    }
    m_storedBest = clock;
    auto best = std::make_shared<const RunRecord>(std::move(run));
    m_written[m_level] = best;
    const std::filesystem::path file = GhostFile(m_engine.application().persistentDataPath(), m_level);
    // Packing and the flushed write take milliseconds; a worker keeps them off the frame. Earlier
    // writers ended long ago, so joining them here costs nothing and keeps the list short.
    WaitForWrites();
    m_writers.emplace_back([best, file] {
        if (auto failed = ReplaceFileAtomically(file, EncodeRunFile(*best))) {
            engine::Log::Error("Ghost not saved: " + file.string() + ": " + *failed);
        }
    });
}

void GhostSystem::ShowGap(const engine::Transform& gate, std::int64_t clock) {
    const GhostRider* against = m_ghost ? &*m_ghost : m_rival ? &*m_rival : nullptr;
    const std::optional<std::int64_t> gap =
        against ? GapAtGate(against->run(), m_gatesPassed, clock) : std::nullopt;
    ++m_gatesPassed;
    if (!gap) {
        return;
    }
    engine::GameObject& label = m_engine.CreateGameObject("GhostGap");
    label.transform().SetPosition(gate.localToWorldMatrix() * engine::Vector4(kGapLabelOffset, 1.0f));
    label.transform().SetRotation(gate.rotation());
    auto* text = label.AddComponent<engine::TextMesh>();
    text->text = GapText(*gap);
    text->color = GapIsAhead(*gap) ? kAheadColour : kBehindColour;
    text->characterSize = 0.5f;
    text->fontStyle = engine::FontStyle::Bold;
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
}

void GhostSystem::FrameBegin() {
    m_notice.Tick(m_engine.time().unscaledDeltaTime());
}

void GhostSystem::FileDropped(const std::filesystem::path& file) {
    int level = 0;
    std::string error = ImportGhost(m_engine.application().persistentDataPath(), file, &level);
    if (error.empty()) {
        engine::Log::Info("Rival ghost installed for level " + std::to_string(level) + " from " + file.string());
        m_notice.Show("Rival ghost installed for level " + std::to_string(level));
        return;
    }
    engine::Log::Warning("Ghost file refused: " + error);
    // The reason without the folders, which would crowd the line.
    const std::string path = file.string() + ": ";
    if (error.rfind(path, 0) == 0) {
        error = file.filename().string() + ": " + error.substr(path.size());
    }
    m_notice.Show("Ghost file refused: " + error);
}

void GhostSystem::PoseGhosts(std::int64_t clock) {
    if (m_ghost) {
        m_ghost->PoseAt(clock);
    }
    if (m_rival) {
        m_rival->PoseAt(clock);
    }
}

void GhostSystem::FixedStep(float fixedDeltaTime) {
    engine::GameObject* canvas = m_engine.FindWithTag("Canvas");
    auto* manager = canvas ? canvas->GetComponent<GameManage>() : nullptr;
    if (!manager) {
        m_recorder.reset();
        m_ghost.reset();
        m_rival.reset();
        return;
    }
    if (const auto* replay = canvas->GetComponent<ReplayViewer>(); replay && replay->clock()) {
        // A replay races the ghosts again on its own clock; the run itself stands still meanwhile.
        PoseGhosts(*replay->clock());
        return;
    }
    engine::GameObject* player = m_engine.FindWithTag("Player");
    if (!player || !player->GetComponent<Motorcycle_Controller>()) {
        // Between a crashed vehicle and its respawn; the ghosts ride on.
        return;
    }
    const std::int64_t clock = GameManage::timePlaying.count();
    if (m_levelAlive.expired() || !m_recorder || clock < m_lastClock) {
        m_levelAlive = canvas->lifetime();
        BeginRun(*player, manager->CurrentLevel);
    } else if (!m_recorder->alive()) {
        // A vehicle respawned in place: its run is recorded from here, on the same clock.
        m_recorder.emplace(*player, m_level, RideVehicle(m_engine.preferences(), "GhostSystem"));
    }
    m_lastClock = clock;
    PoseGhosts(clock);
    if (m_finished || !Motorcycle_Controller::GameStart) {
        return;
    }
    if (GameManage::Flips > m_lastFlips) {
        m_recorder->AddEvent(RunEvent::Kind::Flip, clock);
    }
    m_lastFlips = GameManage::Flips;
    if (Checkpoint::lastPoint != m_lastCheckpoint && Checkpoint::lastPoint) {
        m_recorder->AddEvent(RunEvent::Kind::Checkpoint, clock);
        ShowGap(*Checkpoint::lastPoint, clock);
    }
    m_lastCheckpoint = Checkpoint::lastPoint;
    if (BodyTrigger::finish) {
        EndRun(clock);
        return;
    }
    m_recorder->Step(fixedDeltaTime, clock);
}

} // namespace game
