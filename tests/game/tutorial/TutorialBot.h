#pragma once

#include "app/InputRecording.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}

namespace tutorial_tests {

/// A new player on the keyboard who does what each prompt says, written down at every physics step in the
/// form the app replays. It sets the keys at the same moment of the frame as the app's RecordingPlayer
/// (after each physics step, for the next one). A prompt freezes the game during a step; the bot answers
/// with the next step's keys, which the tutorial reads in that same frame, so a replay resumes exactly
/// where the ride did.
class TutorialBot : public engine::Subsystem {
public:
    /// With `flips` false the bot taps the lean to answer the flip prompt and then only keeps the bike
    /// level, so it reaches the brake zone without a flip.
    TutorialBot(engine::Engine& engine, bool flips);
    void FixedStep(float fixedDeltaTime) override;
    void Stop();
    const app::InputRecording& recording() const { return m_recording; }

private:
    app::HeldControls Decide();
    void Hold(const app::HeldControls& held);

    engine::Engine& m_engine;
    bool m_flips;
    app::InputRecording m_recording;
    app::HeldControls m_held;
    /// Physics steps left of a tapped control.
    int m_rotateTap = 0, m_brakeTap = 0;
    bool m_flipping = false;
    bool m_levelling = false;
    bool m_stopped = false;
    bool m_started = false;
};

}
