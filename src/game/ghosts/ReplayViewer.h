#pragma once

#include "engine/core/Engine.h"
#include "game/ghosts/ReplayClock.h"
#include "game/ghosts/ReplayRider.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

/// On a level's interface root: "Watch replay" on the finish and crash panels plays the run just ridden
/// back from the samples recorded of it, with the follow camera on the replayed vehicle. The live vehicle is
/// hidden and frozen meanwhile, so nothing of the run (stars, flips, gates, sounds) happens again; the
/// HUD clock shows the replay's. BACK shows the panels that were up exactly as they were.
class ReplayViewer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ReplayViewer>& type);

    /// The viewer's controls, shown while a replay plays.
    engine::Ref<engine::GameObject> Viewer;
    /// The panels a replay may start from; those showing are hidden for the replay and shown after it.
    std::vector<engine::Ref<engine::GameObject>> Panels;
    /// The scrub bar: 0 to 1 over the run, following the replay and moving it where it is dragged.
    engine::Ref<engine::ui::Slider> Scrub;
    /// The play/pause button's label: "II" while playing, "▶" while paused.
    engine::Ref<engine::ui::Text> PlayLabel;
    /// The HUD's run clock, which shows the replay's clock meanwhile.
    engine::Ref<engine::ui::Text> Clock;
    /// The speed buttons' pills in the order of kReplaySpeeds; the chosen one is lit.
    std::vector<engine::Ref<engine::ui::Image>> SpeedButtons;
    engine::Color speedColor{0.2f, 0.23f, 0.3f, 1.0f};
    engine::Color chosenSpeedColor{1.0f, 0.58f, 0.1f, 1.0f};

    /// Starts the replay of the run just ridden; ignored while one plays or when nothing was recorded.
    void Watch();
    /// Pauses a playing replay, resumes a paused one (from the start when it had ended).
    void TogglePause();
    /// One of kReplaySpeeds; another value is logged and ignored.
    void SetSpeed(float speed);
    /// Puts the replay at `fraction` (0 to 1) of the run; bound to the scrub bar.
    void SeekTo(float fraction);
    /// Ends the replay and shows the panel it was started from.
    void Back();

    bool watching() const { return m_rider.has_value(); }
    /// The replay's clock, ticks of 100 ns; empty when no replay plays.
    std::optional<std::int64_t> clock() const;
    const ReplayClock* replayClock() const { return m_clock ? &*m_clock : nullptr; }
    const ReplayRider* rider() const { return m_rider ? &*m_rider : nullptr; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    std::optional<ReplayClock> m_clock;
    std::optional<ReplayRider> m_rider;
    /// The run clock when the run ended, ticks: the HUD clock stops there as it did live.
    std::int64_t m_runClock = 0;
    /// What the replay put aside, to give back at BACK.
    std::vector<engine::Ref<engine::GameObject>> m_hiddenPanels;
    engine::Ref<engine::GameObject> m_player;
    /// The riding buttons, put away while the replay's controls are up.
    engine::Ref<engine::GameObject> m_rideButtons;
    /// The follow cameras' targets before the replay took them.
    engine::Ref<engine::GameObject> m_followTarget;
    engine::Ref<engine::GameObject> m_smoothTarget;
    std::string m_clockText;

    void ShowControls();
    void ShowClock();
    /// Points the follow cameras at the given targets and hands back the ones they had.
    void PointCameras(engine::Ref<engine::GameObject>& follow, engine::Ref<engine::GameObject>& smooth);
};

} // namespace game
