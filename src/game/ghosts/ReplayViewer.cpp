#include "game/ghosts/ReplayViewer.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ghosts/GhostSystem.h"
#include "game/riding/CameraFollow2D.h"
#include "game/riding/SmoothFollow.h"
#include "game/run/GameManage.h"
#include "game/run/RunClock.h"
#include "game/run/TouchControlsReveal.h"

#include <algorithm>

namespace game {

namespace {

/// A crash's fall goes on being recorded under the panel; the replay keeps as much of it as the crash
/// routine waits before showing its panel, seconds in ticks of 100 ns.
constexpr std::int64_t kFallKeptTicks = 2 * 10'000'000;

} // namespace

void ReplayViewer::Describe(engine::TypeBuilder<ReplayViewer>& type) {
    type.Field("Viewer", &ReplayViewer::Viewer)
        .Field("Panels", &ReplayViewer::Panels)
        .Field("Scrub", &ReplayViewer::Scrub)
        .Field("PlayLabel", &ReplayViewer::PlayLabel)
        .Field("Clock", &ReplayViewer::Clock)
        .Field("SpeedButtons", &ReplayViewer::SpeedButtons)
        .Field("speedColor", &ReplayViewer::speedColor)
        .Field("chosenSpeedColor", &ReplayViewer::chosenSpeedColor)
        .Method("Watch", &ReplayViewer::Watch)
        .Method("TogglePause", &ReplayViewer::TogglePause)
        .Method("SetSpeed", &ReplayViewer::SetSpeed)
        .Method("SeekTo", &ReplayViewer::SeekTo)
        .Method("Back", &ReplayViewer::Back);
}

std::optional<std::int64_t> ReplayViewer::clock() const {
    return m_clock ? std::optional<std::int64_t>(m_clock->clock()) : std::nullopt;
}

void ReplayViewer::Watch() {
    if (m_rider) {
        return;
    }
    const auto* ghosts = engine().GetSubsystem<GhostSystem>();
    const RunRecorder* recorder = ghosts ? ghosts->recorder() : nullptr;
    engine::GameObject* player = engine().FindWithTag("Player");
    if (!recorder || recorder->run().frames.empty() || !player) {
        engine::Log::Warning("ReplayViewer: no run recorded in this level to replay");
        return;
    }
    // A copy: a crashed vehicle goes on being recorded, and the run must hold still while it is watched.
    RunRecord run = recorder->run();
    m_runClock = GameManage::timePlaying.count();
    const std::int64_t end =
        std::min(run.frames.back().clock, std::max(m_runClock, run.frames.front().clock) + kFallKeptTicks);
    m_clock.emplace(run.frames.front().clock, end);
    m_rider.emplace(engine(), *player, std::move(run));

    m_hiddenPanels.clear();
    for (engine::GameObject* panel : Panels) {
        if (panel && panel->activeSelf()) {
            m_hiddenPanels.emplace_back(panel);
            panel->SetActive(false);
        }
    }
    m_clockText = Clock ? Clock->text : std::string();
    m_followTarget = m_smoothTarget = m_rider->followed();
    PointCameras(m_followTarget, m_smoothTarget);
    // Inactive, the vehicle leaves the physics world and is silent: nothing of the run can happen again.
    m_player = player;
    player->SetActive(false);
    // The riding buttons steer nothing now and would lie over the viewer's controls at their larger sizes.
    auto* rideButtons = engine().FindObjectOfType<TouchControlsReveal>();
    if (rideButtons && rideButtons->gameObject().activeSelf()) {
        m_rideButtons = &rideButtons->gameObject();
        m_rideButtons->SetActive(false);
    }
    if (Viewer) {
        Viewer->SetActive(true);
    }
    m_clock->SetSpeed(1.0f);
    ShowControls();
    ShowClock();
}

void ReplayViewer::FixedUpdate() {
    if (!m_clock || !m_rider) {
        return;
    }
    m_clock->Step(engine().time().fixedDeltaTime());
    m_rider->PoseAt(m_clock->clock());
    ShowControls();
    ShowClock();
}

void ReplayViewer::TogglePause() {
    if (!m_clock) {
        return;
    }
    m_clock->SetPaused(!m_clock->paused());
    ShowControls();
}

void ReplayViewer::SetSpeed(float speed) {
    if (!m_clock) {
        return;
    }
    if (!m_clock->SetSpeed(speed)) {
        engine::Log::Warning("ReplayViewer: no replay speed " + std::to_string(speed) + "; it stays " +
                             std::to_string(m_clock->speed()));
    }
    ShowControls();
}

void ReplayViewer::SeekTo(float fraction) {
    if (!m_clock || !m_rider) {
        return;
    }
    m_clock->Seek(fraction);
    // The pose follows at once, so a paused replay shows where the bar was dragged.
    m_rider->PoseAt(m_clock->clock());
    ShowClock();
}

void ReplayViewer::Back() {
    if (!m_rider) {
        return;
    }
    PointCameras(m_followTarget, m_smoothTarget);
    m_followTarget = m_smoothTarget = nullptr;
    m_rider.reset();
    m_clock.reset();
    if (m_player) {
        m_player->SetActive(true);
    }
    m_player = nullptr;
    if (m_rideButtons) {
        m_rideButtons->SetActive(true);
    }
    m_rideButtons = nullptr;
    if (Clock) {
        Clock->SetText(m_clockText);
    }
    if (Viewer) {
        Viewer->SetActive(false);
    }
    for (engine::GameObject* panel : m_hiddenPanels) {
        if (panel) {
            panel->SetActive(true);
        }
    }
    m_hiddenPanels.clear();
}

void ReplayViewer::OnDestroy() {
    m_rider.reset();
}

void ReplayViewer::ShowControls() {
    if (!m_clock) {
        return;
    }
    if (PlayLabel) {
        PlayLabel->SetText(m_clock->paused() ? "\u25B6" : "II");
    }
    if (Scrub) {
        Scrub->SetValueWithoutNotify(m_clock->fraction());
    }
    for (std::size_t i = 0; i < SpeedButtons.size() && i < kReplaySpeeds.size(); ++i) {
        if (engine::ui::Image* pill = SpeedButtons[i]) {
            pill->SetColor(kReplaySpeeds[i] == m_clock->speed() ? chosenSpeedColor : speedColor);
        }
    }
}

void ReplayViewer::ShowClock() {
    if (Clock && m_clock) {
        Clock->SetText(ClockForm(TimeSpan{std::min(m_clock->clock(), m_runClock)}));
    }
}

void ReplayViewer::PointCameras(engine::Ref<engine::GameObject>& follow,
                                engine::Ref<engine::GameObject>& smooth) {
    engine::GameObject* camera = engine().FindWithTag("MainCamera");
    if (!camera) {
        return;
    }
    // A level drives one follow or the other (the spaceship's); each keeps its own target.
    if (auto* follow2D = camera->GetComponent<CameraFollow2D>()) {
        std::swap(follow2D->target, follow);
        // The replayed vehicle rides where the run did, not where the rider fell.
        follow2D->crashFraming = !m_rider || follow2D->target != m_rider->followed();
    }
    if (auto* smoothFollow = camera->GetComponent<SmoothFollow>()) {
        std::swap(smoothFollow->target, smooth);
    }
}

} // namespace game
